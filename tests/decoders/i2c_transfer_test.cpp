/* I2C transfers of the Dxr2 and the LS-220 on the simulated bus, through
 * the same registers the board stand-ins give the drivers, and the bus
 * model's own fault checks on hand-made line sequences. */
#include <gtest/gtest.h>
#include <ctype.h>
#include <string>
#include <stdint.h>
#include <vector>

#include "decoders/dxr2_i2c.h"
#include "decoders/lux_i2c.h"
#include "support/decoder_standins/board_registers.h"
#include "support/decoder_standins/i2c_bus_model.h"

namespace {

// One byte moved over the bus. The device is the address byte as sent, so its lowest bit is set
// for a read: 0xA0 writes and 0xA1 reads.
struct Record {
    unsigned device, reg, value;
    bool operator==(const Record &o) const
    {
        return device == o.device && reg == o.reg && value == o.value;
    }
};
typedef std::vector<Record> Records;

// Lets googletest print a mismatch in hexadecimal. It must stay in the namespace of Record to be
// found.
std::ostream &operator<<(std::ostream &out, const Record &r)
{
    return out << std::hex << "(" << r.device << "," << r.reg << "," << r.value << ")";
}

/* One simulated board at a time: the register functions are plain ones. */
struct Board {
    I2cBusModel bus;
    Dxr2PortModel port;
    LuxWindowModel window;
    Records records;
    std::vector<unsigned> pauses;
    std::vector<uint32_t> control_writes;  /* LS-220 0x350 writes, in order */
    unsigned long reads = 0;
};
// The register functions below carry no context, so they find the current board here. Use sets it
// and TearDown clears it.
Board *board;

void OnTransfer(void *, const I2cTransfer &t)
{
    board->records.push_back({t.device, t.reg, t.value});
}

// Counts each read, which is how the tests measure polling. Registers other than the bus port read
// as 0.
uint32_t PortRead(uint32_t reg)
{
    ++board->reads;
    return reg == DXR2_BUS_PORT ? Dxr2PortRead(board->port) : 0;
}

void PortWrite(uint32_t reg, uint32_t value)
{
    if (reg == DXR2_BUS_PORT)
        Dxr2PortWrite(board->port, value);
}

uint32_t WindowRead(uint32_t offset)
{
    ++board->reads;
    return LuxWindowRead(board->window, offset);
}

void WindowWrite(uint32_t offset, uint32_t value)
{
    // Control writes are logged as the driver sent them, before the window model acts on them.
    if (offset == LUX_BUS_CONTROL)
        board->control_writes.push_back(value);
    LuxWindowWrite(board->window, offset, value);
}

// Logs the wait instead of sleeping, so tests can check the requested times and run at full speed.
void Pause(unsigned ms)
{
    board->pauses.push_back(ms);
}

const BusRegisterApi kDxr2Bus = {PortRead, PortWrite, Pause};
const BusRegisterApi kLuxBus = {WindowRead, WindowWrite, Pause};

class BusTest : public ::testing::Test {
protected:
    // Puts a fresh board with the given encoder on the bus and empties the logs. SetUp calls it
    // for the normal encoder, and a test may call it again to switch to another one, which also
    // clears the recorded faults.
    void Use(I2cEncoderVariant encoder)
    {
        // The bus is initialised first because both register models are attached to it.
        I2cBusInit(board_.bus, encoder);
        board_.bus.on_transfer = OnTransfer;
        Dxr2PortInit(board_.port, board_.bus);
        LuxWindowInit(board_.window, board_.bus);
        board_.records.clear();
        board_.pauses.clear();
        board_.control_writes.clear();
        board_.reads = 0;
        board = &board_;
    }
    void SetUp() override { Use(I2C_ENCODER_PRESENT); }
    void TearDown() override { board = 0; }
    unsigned faults() const { return board_.bus.faults; }
    Board board_;
};

/* The encoder writes ApplyTvMode makes, and a memory write and read back. */
TEST_F(BusTest, Dxr2EncoderAndMemoryTransfers)
{
    Dxr2BusWrite(kDxr2Bus, 0x8A, 0xCC, 0xE4);
    Dxr2BusWrite(kDxr2Bus, 0x8A, 0xCE, 0x82);
    EXPECT_EQ((Records{{0x8A, 0xCC, 0xE4}, {0x8A, 0xCE, 0x82}}), board_.records);
    EXPECT_TRUE(board_.pauses.empty()) << "only a memory write waits";
    EXPECT_EQ(0xE4, board_.bus.encoder.registers[0xCC]);
    // The low four bits of the last port write show that the transfer left the lines in their end
    // state.
    EXPECT_EQ((uint32_t)DXR2_BUS_END, board_.port.written & 0x0F);
    EXPECT_FALSE(I2cBusBusy(board_.bus));

    board_.records.clear();
    Dxr2BusWrite(kDxr2Bus, 0xA0, 0x0C, 0x01);
    EXPECT_EQ(std::vector<unsigned>{BOARD_MEMORY_WRITE_MS}, board_.pauses);
    // Placed directly in the memory model, so the second read proves that the register number is
    // really sent.
    board_.bus.memory.registers[0x0D] = 0x55;
    EXPECT_EQ(0x01, Dxr2BusRead(kDxr2Bus, 0xA0, 0x0C));
    EXPECT_EQ(0x55, Dxr2BusRead(kDxr2Bus, 0xA0, 0x0D));
    /* Any other device answers its read-back byte; no register is sent, so
     * the encoder's pointer is still the one after 0xCE. */
    EXPECT_EQ(I2C_ENCODER_READ_BACK, Dxr2BusRead(kDxr2Bus, 0x8A, 0x10));
    EXPECT_EQ((Records{{0xA0, 0x0C, 0x01}, {0xA1, 0x0C, 0x01}, {0xA1, 0x0D, 0x55},
                       {0x8B, 0xCF, I2C_ENCODER_READ_BACK}}),
              board_.records);
    EXPECT_EQ(0u, faults());
}

/* A device that never pulls the data line costs a bounded number of polls
 * per byte; the transfer goes on to its stop. */
TEST_F(BusTest, Dxr2WithoutAcknowledgeEndsAfterBoundedPolls)
{
    for (I2cEncoderVariant variant : {I2C_ENCODER_DEAF, I2C_ENCODER_ABSENT}) {
        Use(variant);
        Dxr2BusWrite(kDxr2Bus, 0x8A, 0xCC, 0xE4);
        EXPECT_TRUE(board_.records.empty());
        // A write sends three bytes, the address, the register and the value, and each runs
        // through its full wait. The 400 extra reads allowed below cover the rest of the transfer.
        EXPECT_GE(board_.reads, 3u * DXR2_ACK_WAIT_POLLS) << "each byte waits for its acknowledge";
        EXPECT_LT(board_.reads, 3u * DXR2_ACK_WAIT_POLLS + 400);
        EXPECT_FALSE(I2cBusBusy(board_.bus)) << "the stop was sent";
        EXPECT_EQ(0u, faults());
        board_.reads = 0;
        // Nobody pulls the data line down, so all eight bits read as 1. Only the address byte
        // waits for an acknowledge here, hence a single wait.
        EXPECT_EQ(0xFF, Dxr2BusRead(kDxr2Bus, 0x8A, 0));
        EXPECT_LT(board_.reads, 1u * DXR2_ACK_WAIT_POLLS + 400);
    }
}

TEST_F(BusTest, LuxOpenProbesTheEncoder)
{
    EXPECT_EQ(1, LuxBusOpen(kLuxBus));
    ASSERT_FALSE(board_.control_writes.empty());
    EXPECT_EQ((uint32_t)LUX_BUS_CONTROL_OPEN, board_.control_writes[0]);
    EXPECT_EQ((uint32_t)LUX_BOARD_SETUP_OPEN, board_.window.registers[LUX_BOARD_SETUP / 4]);
    EXPECT_EQ(0u, faults());
    EXPECT_FALSE(I2cBusBusy(board_.bus));
    EXPECT_TRUE(I2cBusSda(board_.bus) && I2cBusScl(board_.bus)) << "both lines released";
    for (I2cEncoderVariant variant : {I2C_ENCODER_ABSENT, I2C_ENCODER_DEAF}) {
        // An encoder that is absent or does not acknowledge must make the open report 0.
        Use(variant);
        EXPECT_EQ(0, LuxBusOpen(kLuxBus)) << variant;
        EXPECT_EQ(0u, faults());
    }
}

TEST_F(BusTest, LuxWritesThroughTheEngineAndReadsBitBanged)
{
    ASSERT_EQ(1, LuxBusOpen(kLuxBus));
    // Drops the waits of the open, so that the list below belongs to one write.
    board_.pauses.clear();
    uint32_t before = LuxWindowRead(board_.window, LUX_BUS_CONTROL);
    LuxBusWrite(kLuxBus, 0x8A, 0xCC, 0xE4);
    // The command packs device, register and value from the top byte down: 0x8A, 0xCC and 0xE4,
    // with the lowest byte 0.
    EXPECT_EQ(0x8ACCE400u, board_.window.registers[LUX_WRITE_ENGINE / 4]);
    EXPECT_EQ(before, board_.window.registers[LUX_BUS_CONTROL / 4]) << "control restored";
    // The zero waits belong to the control writes around the engine command, which itself gets the
    // longer wait in the middle.
    EXPECT_EQ((std::vector<unsigned>{0, LUX_ENGINE_WRITE_MS, 0}), board_.pauses);
    LuxBusWrite(kLuxBus, 0x8A, 0xCE, 0x82);
    LuxBusWrite(kLuxBus, 0xA0, 0x0C, 0x01);
    EXPECT_EQ(0x01, LuxBusRead(kLuxBus, 0xA0, 0x0C));
    // Unlike the Dxr2 read, this one sends the register: the record shows 0xCE, not the 0xCF that
    // the pointer had moved on to.
    EXPECT_EQ(I2C_ENCODER_READ_BACK, LuxBusRead(kLuxBus, 0x8A, 0xCE));
    EXPECT_EQ((Records{{0x8A, 0xCC, 0xE4}, {0x8A, 0xCE, 0x82}, {0xA0, 0x0C, 0x01},
                       {0xA1, 0x0C, 0x01}, {0x8B, 0xCE, I2C_ENCODER_READ_BACK}}),
              board_.records);
    EXPECT_EQ(0u, faults());
}

TEST_F(BusTest, LuxEveryControlWriteYields)
{
    ASSERT_EQ(1, LuxBusOpen(kLuxBus));
    board_.pauses.clear();
    // Both logs are emptied together after the open, otherwise their sizes could not be compared.
    board_.control_writes.clear();
    LuxBusRead(kLuxBus, 0xA0, 0x0C);
    EXPECT_EQ(board_.control_writes.size(), board_.pauses.size());
    for (unsigned ms : board_.pauses)
        EXPECT_EQ(0u, ms);
}

/* The write engine works only while enabled and while no bit-banged
 * transfer holds the bus. */
TEST_F(BusTest, LuxWriteEngineFaults)
{
    // Zero leaves the enable bit off, so the command is flagged and no byte reaches a device.
    LuxWindowWrite(board_.window, LUX_BUS_CONTROL, 0);
    LuxWindowWrite(board_.window, LUX_WRITE_ENGINE, LuxEngineCommand(0x8A, 0xCC, 0xE4));
    EXPECT_EQ((unsigned)I2C_FAULT_ENGINE_DISABLED, faults());
    EXPECT_TRUE(board_.records.empty());

    // A new board, so that the first fault does not mix with the second.
    Use(I2C_ENCODER_PRESENT);
    // Pulling the data line while the clock is high is a start, and the bus stays taken until a
    // stop. Enabling the engine in that state makes its command collide with the open transfer.
    LuxWindowWrite(board_.window, LUX_BUS_CONTROL, LUX_SDA_PULL);  /* a start */
    LuxWindowWrite(board_.window, LUX_BUS_CONTROL, LUX_SDA_PULL | LUX_SCL_PULL | LUX_ENGINE_ENABLE);
    LuxWindowWrite(board_.window, LUX_WRITE_ENGINE, LuxEngineCommand(0x8A, 0xCC, 0xE4));
    EXPECT_EQ((unsigned)I2C_FAULT_ENGINE_BUSY, faults());
}

/* The model's checks, on line sequences no transfer above makes. */
struct LineCase {
    // A line sequence and the exact fault bits it must leave, 0 for a correct one.
    const char *what;
    const char *lines;  /* pairs of SDA,SCL levels: 'h'igh or 'l'ow */
    unsigned faults;
};

class BusModelFaults : public ::testing::TestWithParam<LineCase> {};

TEST_P(BusModelFaults, AreFlagged)
{
    I2cBusModel bus;
    I2cBusInit(bus, I2C_ENCODER_PRESENT);
    // Takes two characters per step. At a space the pointer goes back by one, so the step skips
    // only the space and the pairs stay aligned.
    for (const char *p = GetParam().lines; p[0] && p[1]; p += 2) {
        if (*p == ' ')
            --p;
        else
            I2cBusDrive(bus, p[0] == 'l', p[1] == 'l');
    }
    EXPECT_EQ(GetParam().faults, bus.faults);
}

/* Start: hh lh ll. A bit b: bl bh bl. Stop: ll lh hh. */
#define START "hhlhll"
// The data level is set while the clock is low and held through the high phase, as a change there
// would be a start or a stop.
#define ONE "hlhhhl"
#define ZERO "lllhll"
// 0x8A is 1000 1010 in binary, sent highest bit first.
#define ADDRESS_8A ONE ZERO ZERO ZERO ONE ZERO ONE ZERO
// The same levels as a 1: the sender releases the data line for the ninth clock so that the device
// can pull it low.
#define ACK "hlhhhl"
#define STOP "lllhhh"

// In the second case only seven bits are complete when the data line rises in the eighth clock, so
// the acknowledge clock never comes. In the third it rises after three bits, in the middle of the
// byte. The last case raises the clock once after the acknowledge and then starts again, which is
// allowed.
INSTANTIATE_TEST_SUITE_P(
    Sequences, BusModelFaults,
    ::testing::Values(
        LineCase{"address, acknowledge, stop", START ADDRESS_8A ACK STOP, 0},
        LineCase{"stop in the clock of the 8th bit",
                 START ONE ZERO ZERO ZERO ONE ZERO ONE "lllhhh", I2C_FAULT_NO_ACK_CLOCK},
        LineCase{"data changed with the clock high", START ONE ZERO ZERO "lhhh" STOP,
                 I2C_FAULT_SDA_IN_BYTE},
        LineCase{"repeated start after one set-up clock", START ADDRESS_8A ACK "hl" START STOP,
                 0}),
    [](const ::testing::TestParamInfo<LineCase> &info) {
        // Spaces and commas are dropped, since googletest rejects them in test names.
        std::string name;
        for (const char *p = info.param.what; *p; ++p)
            if (isalnum((unsigned char)*p))
                name += *p;
        return name;
    });

}  // namespace
