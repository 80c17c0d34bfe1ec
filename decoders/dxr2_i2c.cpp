/*
 * Bit-bangs I2C transfers through the register callbacks of a BusRegisterApi, changing one line at
 * a time by read-modify-write. Dxr2BusWrite and Dxr2BusRead put whole register values before and
 * after each transfer and build it from Start, SendByte, ReceiveByte and Stop. Start and every
 * clocked bit leave the clock low, and the next step relies on that. Waits that run out are not
 * reported, so a read returns a byte even when no device answered.
 */
#include "decoders/decoder_table.h"
#include "decoders/dxr2_i2c.h"

namespace {

uint32_t ReadPort(const BusRegisterApi &bus)
{
    return bus.read_register(DXR2_BUS_PORT);
}

void WritePort(const BusRegisterApi &bus, uint32_t value)
{
    bus.write_register(DXR2_BUS_PORT, value);
}

void SetBit(const BusRegisterApi &bus, uint32_t mask)
{
    WritePort(bus, ReadPort(bus) | mask);
}

void ClearBit(const BusRegisterApi &bus, uint32_t mask)
{
    WritePort(bus, ReadPort(bus) & ~mask);
}

/* A read whose value is not used: it paces the bus. */
void Pace(const BusRegisterApi &bus, int reads)
{
    for (int i = 0; i < reads; ++i)
        ReadPort(bus);
}

/* Polls until (value & mask) == wanted, at most polls times. */
void WaitLine(const BusRegisterApi &bus, uint32_t mask, uint32_t wanted, int polls)
{
    // Running out of polls returns just like success; the caller cannot tell the two apart.
    for (int i = 0; i < polls; ++i)
        if ((ReadPort(bus) & mask) == wanted)
            return;
}

void WaitScl(const BusRegisterApi &bus)
{
    WaitLine(bus, DXR2_SCL_IN, DXR2_SCL_IN, DXR2_SCL_WAIT_POLLS);
    Pace(bus, 2);
}

void WaitSda(const BusRegisterApi &bus)
{
    WaitLine(bus, DXR2_SDA_IN, DXR2_SDA_IN, DXR2_SDA_WAIT_POLLS);
    Pace(bus, 3);
}

void Clock(const BusRegisterApi &bus)
{
    SetBit(bus, DXR2_SCL_OUT);
    WaitScl(bus);
    ClearBit(bus, DXR2_SCL_OUT);
    Pace(bus, 1);
}

void Start(const BusRegisterApi &bus)
{
    // Data goes high first, so this also works as a repeated start after SendByte, which leaves
    // the clock low. The start condition itself is data falling while the clock is high.
    SetBit(bus, DXR2_SDA_OUT);
    Pace(bus, 1);
    WaitSda(bus);
    SetBit(bus, DXR2_SCL_OUT);
    WaitScl(bus);
    ClearBit(bus, DXR2_SDA_OUT);
    ClearBit(bus, DXR2_SCL_OUT);
    Pace(bus, 1);
}

void Stop(const BusRegisterApi &bus)
{
    // Data must be low before the clock rises, because its rise under a high clock is the stop
    // condition.
    ClearBit(bus, DXR2_SDA_OUT);
    SetBit(bus, DXR2_SCL_OUT);
    WaitScl(bus);
    SetBit(bus, DXR2_SDA_OUT);
    Pace(bus, 1);
}

void SendByte(const BusRegisterApi &bus, unsigned char byte)
{
    // Highest bit first: 0xA0 goes out as 1, 0, 1, 0, 0, 0, 0, 0. Data is set while the clock is
    // low, since a change under a high clock would read as a start or stop.
    for (int bit = 7; bit >= 0; --bit) {
        if (byte & (1u << bit)) {
            SetBit(bus, DXR2_SDA_OUT);
            Pace(bus, 1);
        } else {
            ClearBit(bus, DXR2_SDA_OUT);
        }
        Clock(bus);
    }
    // The acknowledge is looked for before the ninth clock pulse, which follows whether or not it
    // came.
    SetBit(bus, DXR2_SDA_RELEASE);
    WaitLine(bus, DXR2_SDA_IN, 0, DXR2_ACK_WAIT_POLLS);
    ClearBit(bus, DXR2_SDA_RELEASE);
    Clock(bus);
}

unsigned char ReceiveByte(const BusRegisterApi &bus)
{
    unsigned byte = 0;
    SetBit(bus, DXR2_SDA_RELEASE);
    for (int i = 0; i < 8; ++i) {
        SetBit(bus, DXR2_SCL_OUT);
        WaitScl(bus);
        // Sampled while the clock is high; the first bit received ends up as bit 7.
        byte = (byte << 1) | ((ReadPort(bus) & DXR2_SDA_IN) ? 1u : 0u);
        ClearBit(bus, DXR2_SCL_OUT);
        Pace(bus, 1);
    }
    ClearBit(bus, DXR2_SDA_RELEASE);
    return (unsigned char)byte;
}

}  // namespace

void Dxr2BusWrite(const BusRegisterApi &bus, unsigned char device, unsigned char reg,
                  unsigned char value)
{
    WritePort(bus, DXR2_BUS_BEGIN);
    Start(bus);
    SendByte(bus, device);
    SendByte(bus, reg);
    SendByte(bus, value);
    Stop(bus);
    WritePort(bus, DXR2_BUS_END);
    if (device == BOARD_MEMORY_ADDRESS)
        bus.pause(BOARD_MEMORY_WRITE_MS);
}

unsigned char Dxr2BusRead(const BusRegisterApi &bus, unsigned char device, unsigned char reg)
{
    WritePort(bus, DXR2_BUS_BEGIN);
    if (device == BOARD_MEMORY_ADDRESS) {
        Start(bus);
        SendByte(bus, device);
        SendByte(bus, reg);
    }
    Start(bus);
    // Device addresses are even, so adding 1 sets the read bit: 0xA0 becomes 0xA1.
    SendByte(bus, (unsigned char)(device + 1));
    unsigned char byte = ReceiveByte(bus);
    /* No acknowledge: the data line stays as the odd read address left it. */
    Clock(bus);
    Stop(bus);
    WritePort(bus, DXR2_BUS_END);
    return byte;
}
