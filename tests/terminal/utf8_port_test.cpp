// The port on a UTF-8 line: the door's bytes become the line's where they enter the transmit
// queue, so the window, the queue's room and the drains count what really goes, and the
// caller's UTF-8 is read back before anything else sees it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/terminal/com_port.h"
#include "tests/support/fake_line_device.h"
#include "tests/support/virtual_clock.h"

namespace kestrine::terminal {
namespace {

using testing::FakeLineDevice;
using testing::VirtualClock;

class Utf8PortTest : public ::testing::Test {
 protected:
  void Open(unsigned speed = 9600, int txSize = 1000) {
    port.AllocateQueues(1000, txSize);
    ASSERT_TRUE(port.OpenPort(1, speed));
    port.SetCharset(LineCharset::Utf8);
  }
  std::string Received() {
    std::string bytes;
    uint8_t byte;
    while (port.TakeByte(byte)) bytes.push_back(static_cast<char>(byte));
    return bytes;
  }

  VirtualClock clock;
  FakeLineDevice line{clock};
  ComPort port{line, clock, clock};
};

TEST_F(Utf8PortTest, ATextGoesAsUtf8AndIsHandedOnAsTheDoorWroteIt) {
  Open();
  const std::string text = "\x1b[0;31;47m\x03 \xC4\xC4\r\n\xDB";
  std::string handedOn;
  port.SendText(text, 0, [&](std::string_view piece) { handedOn += piece; });
  port.Flush();
  EXPECT_EQ(line.sent, "\x1b[0;31;47m\u2665 \u2500\u2500\r\n\u2588");
  EXPECT_EQ(handedOn, text) << "the sysop's screen keeps code page 437";
}

TEST_F(Utf8PortTest, ASingleByteGoesAsItsCharacter) {
  Open();
  port.SendByte(0x0F);
  port.SendByte('\r');
  EXPECT_EQ(line.sent, "\u263C\r");
}

// At 2400 bit/s the window is 24 bytes of the line: eight box lines, not 24 of them.
TEST_F(Utf8PortTest, TheWindowCountsTheLinesBytes) {
  Open(2400);
  line.outputPending = 0;
  std::vector<std::size_t> lineSizes;
  port.SendText(std::string(40, '\xC4'), 0, [&](std::string_view piece) { lineSizes.push_back(piece.size() * 3); });
  ASSERT_FALSE(lineSizes.empty());
  for (std::size_t size : lineSizes) EXPECT_LE(size, port.Window());
  port.Flush();
  EXPECT_EQ(line.sent.size(), 120u);
}

// A text offered to a held line goes whole or not at all, measured in the line's bytes.
TEST_F(Utf8PortTest, AnOfferedTextTooLongOnTheLineIsDroppedWhole) {
  Open(9600, 20);
  line.clearToSend = false;
  port.SetCtsFlow(true);
  EXPECT_FALSE(port.OfferText(std::string(10, '\xCD'))) << "30 bytes on the line, 19 free";
  EXPECT_TRUE(port.OfferText(std::string(6, '\xCD')));
  line.clearToSend = true;
  port.Flush();
  EXPECT_EQ(line.sent, "\u2550\u2550\u2550\u2550\u2550\u2550");
}

TEST_F(Utf8PortTest, TheCallersUtf8IsReadBackAcrossReads) {
  Open();
  line.SendNow("\xE2\x94");
  EXPECT_EQ(Received(), "");
  line.SendNow("\x80\xC3");
  EXPECT_EQ(Received(), "\xC4");
  line.SendNow("\xA9\x1b[A");
  EXPECT_EQ(Received(), "\x82\x1b[A");
}

TEST_F(Utf8PortTest, EnterAsCrLfIsStillOneKeyAndXoffStillHolds) {
  Open();
  line.SendNow("y\r\n\x13");
  EXPECT_EQ(Received(), "y\r");
  EXPECT_TRUE(port.txStopped());
}

TEST_F(Utf8PortTest, BytesPutBackComeFirstReadAsTheLineNowReadsThem) {
  Open();
  line.SendNow("later");
  ASSERT_TRUE(port.InputWaiting());
  port.PutBack("\xC3\xA9" "a");
  EXPECT_EQ(Received(), "\x82" "alater");
}

TEST_F(Utf8PortTest, CodePage437LeavesTheLineAsItWas) {
  Open();
  port.SetCharset(LineCharset::Cp437);
  port.SendText("\x03\xC4", 0, [](std::string_view) {});
  port.Flush();
  line.SendNow("\xC3\xA9");
  EXPECT_EQ(line.sent, "\x03\xC4");
  EXPECT_EQ(Received(), "\xC3\xA9");
}

}  // namespace
}  // namespace kestrine::terminal
