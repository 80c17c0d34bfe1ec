/*
 * Models two register layouts that control a simulated I2C bus: writes turn output bits into pulls
 * on its lines, and reads replace the input bits with the bus's present levels. The Init functions
 * come first, since they store the bus that later calls go through. That bus is held by pointer
 * and must outlive the model.
 */
#include "support/decoder_standins/board_registers.h"

#include <string.h>

namespace {

enum { SCL_OUT = 0x01, SDA_OUT = 0x04, SDA_RELEASE = 0x08, SCL_IN = 0x10, SDA_IN = 0x20 };
enum {
    LUX_SDA_IN = 0x00000040,
    LUX_SDA_PULL = 0x00400000,
    LUX_SCL_PULL = 0x00800000,
    LUX_ENGINE_ENABLE = 0x04000000
};

// Offsets past the window wrap around, and the bytes of one 32-bit register share an index: 4 and
// 6 both give 1.
uint32_t RegisterIndex(uint32_t offset)
{
    return (offset % LUX_MODEL_WINDOW_SIZE) / 4;
}

}  // namespace

void Dxr2PortInit(Dxr2PortModel &port, I2cBusModel &bus)
{
    port.bus = &bus;
    port.written = SCL_OUT | SDA_OUT;
}

uint32_t Dxr2PortRead(const Dxr2PortModel &port)
{
    uint32_t value = port.written & ~(uint32_t)(SCL_IN | SDA_IN);
    if (I2cBusScl(*port.bus))
        value |= SCL_IN;
    if (I2cBusSda(*port.bus))
        value |= SDA_IN;
    return value;
}

void Dxr2PortWrite(Dxr2PortModel &port, uint32_t value)
{
    port.written = value;
    // SDA is pulled low only with both bits clear: 0x01 pulls SDA alone, 0x09 neither line.
    bool sda_low = !(value & SDA_RELEASE) && !(value & SDA_OUT);
    I2cBusDrive(*port.bus, sda_low, !(value & SCL_OUT));
}

void LuxWindowInit(LuxWindowModel &window, I2cBusModel &bus)
{
    memset(&window, 0, sizeof window);
    window.bus = &bus;
}

uint32_t LuxWindowRead(const LuxWindowModel &window, uint32_t offset)
{
    uint32_t index = RegisterIndex(offset);
    uint32_t value = window.registers[index];
    if (index == LUX_MODEL_BUS_CONTROL / 4) {
        value &= ~(uint32_t)LUX_SDA_IN;
        if (I2cBusSda(*window.bus))
            value |= LUX_SDA_IN;
    }
    return value;
}

void LuxWindowWrite(LuxWindowModel &window, uint32_t offset, uint32_t value)
{
    uint32_t index = RegisterIndex(offset);
    window.registers[index] = value;
    if (index == LUX_MODEL_BUS_CONTROL / 4) {
        I2cBusDrive(*window.bus, (value & LUX_SDA_PULL) != 0, (value & LUX_SCL_PULL) != 0);
    } else if (index == LUX_MODEL_WRITE_ENGINE / 4) {
        // The enable bit comes from the last bus control write. Once enabled, 0xA0102000 sends
        // 0xA0, 0x10 and 0x20; the lowest byte is ignored.
        if (!(window.registers[LUX_MODEL_BUS_CONTROL / 4] & LUX_ENGINE_ENABLE))
            I2cBusFault(*window.bus, I2C_FAULT_ENGINE_DISABLED, "write engine used while disabled");
        else
            I2cBusControllerWrite(*window.bus, (unsigned char)(value >> 24),
                                  (unsigned char)(value >> 16), (unsigned char)(value >> 8));
    }
}
