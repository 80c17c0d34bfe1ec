/*
 * Reaches I2C devices through a control register in which a set pull bit holds a line low and a
 * clear one releases it. Reads are bit-banged with Start, SendByte, ReceiveByte and Stop, while
 * LuxBusWrite hands a packed command to the write engine. LuxBusOpen sets up the board, then sends
 * one address byte to learn whether the TV encoder answers.
 */
#include "decoders/decoder_table.h"
#include "decoders/lux_i2c.h"

namespace {

uint32_t ReadControl(const BusRegisterApi &bus)
{
    return bus.read_register(LUX_BUS_CONTROL);
}

/* Every bit-banged change of the control register yields the processor. */
void WriteControl(const BusRegisterApi &bus, uint32_t value)
{
    bus.write_register(LUX_BUS_CONTROL, value);
    bus.pause(0);
}

void Start(const BusRegisterApi &bus)
{
    // The mask also clears LUX_ENGINE_ENABLE (bit 26), so the write engine is off during
    // bit-banging.
    uint32_t v = ReadControl(bus) & LUX_KEEP_RELEASED;
    WriteControl(bus, v);
    WriteControl(bus, v | LUX_SDA_PULL);
    WriteControl(bus, v | LUX_SDA_PULL | LUX_SCL_PULL);
}

/* 1 when the device acknowledged. */
int SendByte(const BusRegisterApi &bus, unsigned char byte)
{
    for (int bit = 7; bit >= 0; --bit) {
        // The sense is inverted: a 1 bit releases the data line and a 0 bit pulls it low.
        uint32_t data = (byte & (1u << bit)) ? 0 : LUX_SDA_PULL;
        // Start and each earlier bit left the clock pulled, and LUX_KEEP_SCL preserves that, so
        // data changes only under a low clock.
        WriteControl(bus, (ReadControl(bus) & LUX_KEEP_SCL) | data);
        uint32_t u = ReadControl(bus);
        WriteControl(bus, u & LUX_KEEP_SDA);
        WriteControl(bus, u | LUX_SCL_PULL);
    }
    uint32_t v = ReadControl(bus);
    // Data is released with the clock still low, and the device's answer is read into s before the
    // ninth clock pulse. A low line means acknowledged.
    WriteControl(bus, v & LUX_KEEP_SCL);
    uint32_t s = ReadControl(bus);
    WriteControl(bus, v & LUX_KEEP_RELEASED);
    WriteControl(bus, ReadControl(bus) | LUX_SCL_PULL);
    return (s & LUX_SDA_IN) == 0;
}

/* The data bit is taken while the clock is low, before its pulse. */
unsigned char ReceiveByte(const BusRegisterApi &bus)
{
    unsigned byte = 0;
    for (int i = 0; i < 8; ++i) {
        uint32_t v = ReadControl(bus);
        byte = (byte << 1) | ((v & LUX_SDA_IN) ? 1u : 0u);
        WriteControl(bus, v & LUX_KEEP_RELEASED);
        WriteControl(bus, (v & LUX_KEEP_RELEASED) | LUX_SCL_PULL);
    }
    return (unsigned char)byte;
}

void Stop(const BusRegisterApi &bus)
{
    // Data is pulled low first, then the clock is released, then data: its rise under a high clock
    // is the stop condition.
    WriteControl(bus, ReadControl(bus) | LUX_SDA_PULL);
    uint32_t u = ReadControl(bus);
    WriteControl(bus, u & LUX_KEEP_SDA);
    WriteControl(bus, u & LUX_KEEP_RELEASED);
}

}  // namespace

int LuxBusOpen(const BusRegisterApi &bus)
{
    bus.write_register(LUX_BUS_CONTROL, LUX_BUS_CONTROL_OPEN);
    bus.write_register(LUX_BOARD_SETUP, LUX_BOARD_SETUP_OPEN);
    Start(bus);
    int acknowledged = SendByte(bus, TV_ENCODER_ADDRESS);
    Stop(bus);
    return acknowledged;
}

unsigned char LuxBusRead(const BusRegisterApi &bus, unsigned char device, unsigned char reg)
{
    Start(bus);
    SendByte(bus, device);
    SendByte(bus, reg);
    // A second start without a stop turns the transfer around; the address then goes out with its
    // read bit set, 0xA0 as 0xA1.
    Start(bus);
    SendByte(bus, (unsigned char)(device | 1));
    unsigned char byte = ReceiveByte(bus);
    Stop(bus);
    return byte;
}

void LuxBusWrite(const BusRegisterApi &bus, unsigned char device, unsigned char reg,
                 unsigned char value)
{
    // Saved so that the engine bit, and all other bits, return to what they were before the write.
    uint32_t saved = ReadControl(bus);
    bus.write_register(LUX_BUS_CONTROL, saved | LUX_ENGINE_ENABLE);
    bus.pause(0);
    // Device 0xA0, register 0x0C and value 1 make 0xA00C0100.
    bus.write_register(LUX_WRITE_ENGINE, LuxEngineCommand(device, reg, value));
    // No completion status is read; this fixed wait comes before the control register is put back.
    bus.pause(LUX_ENGINE_WRITE_MS);
    bus.write_register(LUX_BUS_CONTROL, saved);
    bus.pause(0);
}
