/* Simulated I2C bus of the decoder boards, shared by the board stand-ins
 * and by in-process tests. Needs no <windows.h>.
 *
 * Lines: open-drain. SCL is low when the master pulls it; SDA is low when
 * the master or a device pulls it. The master's drive is given as a whole
 * (I2cBusDrive); when both lines change at once, a data change counts as
 * made while the clock is low (before it rises, after it falls).
 *
 * Devices: the TV encoder at 0x8A stores every register written to it and
 * answers a read with its read-back byte, whatever register was named; the
 * configuration memory at 0xA0 stores 256 registers, a read answers the
 * named one (register pointer set by a write without data, as on an
 * EEPROM). Both acknowledge address and data bytes and count registers up
 * after each byte.
 *
 * Records: every completed byte to or from a device register becomes an
 * I2cTransfer handed to on_transfer (written bytes once their acknowledge
 * clock has begun, read bytes once the device has clocked out all 8 bits).
 *
 * Protocol faults (flags in faults, each also handed to on_fault):
 * - I2C_FAULT_SDA_IN_BYTE: the data line changed while the clock was high
 *   inside a byte (a start or stop after 2 to 7 bits of a byte);
 * - I2C_FAULT_NO_ACK_CLOCK: a start or stop after the 8 bits of a byte
 *   without their acknowledge clock;
 * - I2C_FAULT_ENGINE_DISABLED, I2C_FAULT_ENGINE_BUSY: an LS-220 write-engine
 *   write made while the engine is not enabled, or while a bit-banged
 *   transfer holds the bus (set by the LS-220 stand-in).
 * One clock after the acknowledge before a start or stop is the set-up of a
 * repeated start or a stop, not a fault. */
#ifndef MIRABEAM_I2C_BUS_MODEL_H
#define MIRABEAM_I2C_BUS_MODEL_H

#include <stdint.h>

enum {
    I2C_ENCODER_ADDRESS = 0x8A,
    I2C_MEMORY_ADDRESS = 0xA0,
    I2C_ENCODER_READ_BACK = 0x96  /* the encoder's answer to a read */
};

enum {
    I2C_FAULT_SDA_IN_BYTE = 1,
    I2C_FAULT_NO_ACK_CLOCK = 2,
    I2C_FAULT_ENGINE_DISABLED = 4,
    I2C_FAULT_ENGINE_BUSY = 8
};

/* The TV encoder the bus carries. */
enum I2cEncoderVariant {
    I2C_ENCODER_PRESENT = 0,
    I2C_ENCODER_ABSENT = 1,   /* nothing answers at 0x8A           */
    I2C_ENCODER_DEAF = 2      /* present, never acknowledges a byte */
};

/* One completed byte: device address as sent (odd for a read), register,
 * value. For a read of the encoder, reg is the pointer it holds (the
 * read-back byte ignores it). */
struct I2cTransfer {
    unsigned char device;
    unsigned char reg;
    unsigned char value;
};

struct I2cBusDevice {
    unsigned char address;  /* write form */
    bool acknowledges;
    unsigned char pointer;
    unsigned char registers[256];
};

/* Where a bit-banged transfer is: not started, address byte, bytes to the
 * device, bytes from the device, or a transfer that is not for any device. */
enum I2cPhase { I2C_PHASE_IDLE, I2C_PHASE_ADDRESS, I2C_PHASE_WRITE, I2C_PHASE_READ, I2C_PHASE_IGNORE };

struct I2cBusModel {
    /* Set by I2cBusInit; callbacks may be changed afterwards. */
    I2cBusDevice encoder, memory;
    bool encoder_on_bus;
    void *context;
    void (*on_transfer)(void *context, const I2cTransfer &transfer);
    void (*on_fault)(void *context, unsigned fault, const char *what);
    void (*on_memory_write)(void *context, unsigned char reg, unsigned char value);

    /* Run-time state. */
    bool master_sda_low, master_scl_low, device_sda_low;
    I2cPhase phase;
    int bits;                 /* clocks of the current byte, 9 = acknowledge */
    unsigned char shift;      /* byte being received or sent               */
    bool register_named;      /* a write transfer has sent its register     */
    bool master_acked;        /* a read byte's acknowledge clock saw low SDA */
    I2cBusDevice *selected;
    unsigned faults;
    unsigned long transfers;  /* records handed out                        */
};

void I2cBusInit(I2cBusModel &bus, I2cEncoderVariant encoder);

/* The master's drive of both lines (true: pulled low). */
void I2cBusDrive(I2cBusModel &bus, bool sda_low, bool scl_low);

/* Line levels (true: high). */
bool I2cBusSda(const I2cBusModel &bus);
bool I2cBusScl(const I2cBusModel &bus);

/* True while a bit-banged transfer is between its start and its stop. */
bool I2cBusBusy(const I2cBusModel &bus);

/* A whole write (device, register, value) made by a bus controller of the
 * board itself, as the LS-220's write engine does; false when no device
 * acknowledged. */
bool I2cBusControllerWrite(I2cBusModel &bus, unsigned char device, unsigned char reg,
                           unsigned char value);

/* Records a fault found outside the line protocol (the write engine's). */
void I2cBusFault(I2cBusModel &bus, unsigned fault, const char *what);

#endif
