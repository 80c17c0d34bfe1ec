/*
 * Turns the master's drive of two lines into I2C transfers with two simulated devices. I2cBusDrive
 * splits a change into clock and data edges: a clock rise samples a bit, a clock fall lets the
 * device change its side of SDA, and a data edge while SCL is high is a start or stop. The phase
 * and the clock count, 0 to 9 within a byte, decide what an edge means. I2cBusControllerWrite
 * bypasses the lines but uses the same devices, register pointers and records.
 */
#include "support/decoder_standins/i2c_bus_model.h"

#include <string.h>

namespace {

void Fault(I2cBusModel &bus, unsigned fault, const char *what)
{
    bus.faults |= fault;
    if (bus.on_fault)
        bus.on_fault(bus.context, fault, what);
}

void Record(I2cBusModel &bus, unsigned char device, unsigned char reg, unsigned char value)
{
    ++bus.transfers;
    I2cTransfer transfer = {device, reg, value};
    if (bus.on_transfer)
        bus.on_transfer(bus.context, transfer);
}

I2cBusDevice *DeviceAt(I2cBusModel &bus, unsigned char address)
{
    // Drops the read/write bit, so 0xA0 and 0xA1 both find the memory.
    address &= 0xFE;
    if (bus.encoder_on_bus && address == bus.encoder.address)
        return &bus.encoder;
    if (address == bus.memory.address)
        return &bus.memory;
    return 0;
}

void StoreWritten(I2cBusModel &bus, I2cBusDevice &device, unsigned char value)
{
    // The pointer is one byte wide, so register 255 is followed by register 0.
    unsigned char reg = device.pointer++;
    device.registers[reg] = value;
    Record(bus, device.address, reg, value);
    if (&device == &bus.memory && bus.on_memory_write)
        bus.on_memory_write(bus.context, reg, value);
}

/* The byte the selected device sends next, with its most significant bit
 * put on the data line. */
void LoadReadByte(I2cBusModel &bus)
{
    I2cBusDevice &device = *bus.selected;
    bus.shift = &device == &bus.encoder ? (unsigned char)I2C_ENCODER_READ_BACK
                                        : device.registers[device.pointer];
    bus.device_sda_low = (bus.shift & 0x80) == 0;
}

/* A start or stop is allowed at a byte boundary, after the acknowledge
 * clock, and after the one clock that sets up a repeated start or a stop. */
void CheckCondition(I2cBusModel &bus, const char *what)
{
    if (bus.phase == I2C_PHASE_IDLE)
        return;
    // A normal stop arrives with bits at 1, because SCL must rise before SDA can rise under it,
    // and that rise was counted.
    if (bus.bits >= 2 && bus.bits <= 7)
        Fault(bus, I2C_FAULT_SDA_IN_BYTE, what);
    else if (bus.bits == 8)
        Fault(bus, I2C_FAULT_NO_ACK_CLOCK, what);
}

void OnStart(I2cBusModel &bus)
{
    CheckCondition(bus, "start inside a byte");
    bus.phase = I2C_PHASE_ADDRESS;
    bus.bits = 0;
    bus.shift = 0;
    bus.device_sda_low = false;
    // Only the selection is dropped. The device keeps its register pointer, so a write that names
    // a register, a repeated start and a read address together read that register.
    bus.selected = 0;
}

void OnStop(I2cBusModel &bus)
{
    CheckCondition(bus, "stop inside a byte");
    bus.phase = I2C_PHASE_IDLE;
    bus.bits = 0;
    bus.device_sda_low = false;
    bus.selected = 0;
}

void OnClockRise(I2cBusModel &bus)
{
    if (bus.phase == I2C_PHASE_IDLE || bus.bits >= 9)
        return;
    ++bus.bits;
    bool sda = I2cBusSda(bus);
    if (bus.bits <= 8) {
        // During a read, shift holds the byte being sent and must not take in bits from the line.
        if (bus.phase == I2C_PHASE_ADDRESS || bus.phase == I2C_PHASE_WRITE)
            bus.shift = (unsigned char)((bus.shift << 1) | (sda ? 1 : 0));
        return;
    }
    /* The acknowledge clock. */
    if (bus.phase == I2C_PHASE_WRITE && bus.selected) {
        // The first byte after the address only sets the pointer. The bytes A0 10 55 store 0x55 in
        // register 0x10 and leave the pointer at 0x11.
        if (!bus.register_named) {
            bus.selected->pointer = bus.shift;
            bus.register_named = true;
        } else {
            StoreWritten(bus, *bus.selected, bus.shift);
        }
    } else if (bus.phase == I2C_PHASE_READ) {
        bus.master_acked = !sda;
    }
}

void OnClockFall(I2cBusModel &bus)
{
    if (bus.phase == I2C_PHASE_IDLE)
        return;
    // The fall after the eighth bit hands SDA over for the acknowledge clock: a receiving device
    // pulls it low, a sending one lets go.
    if (bus.bits == 8) {
        switch (bus.phase) {
        case I2C_PHASE_ADDRESS: {
            I2cBusDevice *device = DeviceAt(bus, bus.shift);
            if (device && device->acknowledges) {
                bus.selected = device;
                bus.device_sda_low = true;
            } else {
                // The bus stays busy and clocks are still counted until the next start or stop, so
                // a misplaced condition is still noticed.
                bus.phase = I2C_PHASE_IGNORE;
            }
            break;
        }
        case I2C_PHASE_WRITE:
            bus.device_sda_low = bus.selected != 0;
            break;
        case I2C_PHASE_READ:
            bus.device_sda_low = false;
            Record(bus, (unsigned char)(bus.selected->address | 1), bus.selected->pointer,
                   bus.shift);
            // Moved on before the acknowledge, so that LoadReadByte fetches the following register
            // if the master wants another byte.
            ++bus.selected->pointer;
            break;
        default:
            break;
        }
        return;
    }
    if (bus.bits == 9) {
        bus.bits = 0;
        bus.device_sda_low = false;
        if (bus.phase == I2C_PHASE_ADDRESS) {
            bool read = (bus.shift & 1) != 0;
            bus.phase = read ? I2C_PHASE_READ : I2C_PHASE_WRITE;
            bus.register_named = false;
            if (read)
                LoadReadByte(bus);
        } else if (bus.phase == I2C_PHASE_READ) {
            if (bus.master_acked)
                LoadReadByte(bus);
            else
                bus.phase = I2C_PHASE_IGNORE;
        }
        // A read keeps the byte just loaded; the other phases start collecting from zero.
        bus.shift = bus.phase == I2C_PHASE_READ ? bus.shift : 0;
        return;
    }
    // Puts out the next bit while SCL is low. For 0x96, one clock gives mask 0x40, that bit is 0,
    // and the device pulls SDA low.
    if (bus.phase == I2C_PHASE_READ && bus.bits >= 1 && bus.bits <= 7)
        bus.device_sda_low = (bus.shift & (0x80 >> bus.bits)) == 0;
}

void SetMasterSda(I2cBusModel &bus, bool low)
{
    bool before = I2cBusSda(bus);
    bus.master_sda_low = low;
    bool after = I2cBusSda(bus);
    // Compares the level of the line, not the master's drive: while a device holds SDA low, a
    // change by the master makes no edge.
    if (before == after || !I2cBusScl(bus))
        return;
    if (after)
        OnStop(bus);
    else
        OnStart(bus);
}

void InitDevice(I2cBusDevice &device, unsigned char address, bool acknowledges)
{
    memset(&device, 0, sizeof device);
    device.address = address;
    device.acknowledges = acknowledges;
}

}  // namespace

void I2cBusInit(I2cBusModel &bus, I2cEncoderVariant encoder)
{
    // Zeroing releases both lines, so they read high, and clears the callbacks and context, which
    // must therefore be set after this call.
    memset(&bus, 0, sizeof bus);
    InitDevice(bus.encoder, I2C_ENCODER_ADDRESS, encoder != I2C_ENCODER_DEAF);
    InitDevice(bus.memory, I2C_MEMORY_ADDRESS, true);
    bus.encoder_on_bus = encoder != I2C_ENCODER_ABSENT;
    bus.phase = I2C_PHASE_IDLE;
}

bool I2cBusSda(const I2cBusModel &bus)
{
    return !bus.master_sda_low && !bus.device_sda_low;
}

bool I2cBusScl(const I2cBusModel &bus)
{
    return !bus.master_scl_low;
}

bool I2cBusBusy(const I2cBusModel &bus)
{
    return bus.phase != I2C_PHASE_IDLE;
}

void I2cBusDrive(I2cBusModel &bus, bool sda_low, bool scl_low)
{
    if (scl_low == bus.master_scl_low) {
        SetMasterSda(bus, sda_low);
        return;
    }
    if (!scl_low) {
        SetMasterSda(bus, sda_low);
        bus.master_scl_low = false;
        OnClockRise(bus);
    } else {
        // SCL has to be marked low before SDA moves, or the data change would be taken for a start
        // or stop.
        bus.master_scl_low = true;
        OnClockFall(bus);
        SetMasterSda(bus, sda_low);
    }
}

bool I2cBusControllerWrite(I2cBusModel &bus, unsigned char device, unsigned char reg,
                           unsigned char value)
{
    // The fault is only recorded; the write still goes ahead and moves the device's pointer.
    if (I2cBusBusy(bus))
        Fault(bus, I2C_FAULT_ENGINE_BUSY, "write engine used during a transfer");
    I2cBusDevice *target = DeviceAt(bus, device);
    if (!target || !target->acknowledges || (device & 1))
        return false;
    target->pointer = reg;
    StoreWritten(bus, *target, value);
    return true;
}

void I2cBusFault(I2cBusModel &bus, unsigned fault, const char *what)
{
    Fault(bus, fault, what);
}
