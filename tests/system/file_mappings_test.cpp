// Which mappings may give back their pages: a real capture of the gadget's
// smaps, and one mapping at a time for each rule.
#include "system/linux/file_mappings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace kesto {
namespace {

// Reads a recorded smaps from the fixtures folder. The expected list keeps that capture's order.
TEST(PristineFileMappings, RealCaptureKeepsLibraryCodeAndTablesButNotRelocatedData) {
  const std::string smaps = test::ReadFile(KESTO_FIXTURES "/proc/smaps");
  // libxcb-shape's headers, code and constants, and the locale table; not its
  // relocated data (read-only now, but with private copies), its writable data,
  // the heap, the stack, the X server's shared memory, [vvar] or [vdso].
  const std::vector<MappedRange> expected = {
      {0x7fb344158000, 0x7fb344159000, 4},
      {0x7fb344159000, 0x7fb34415a000, 4},
      {0x7fb34415a000, 0x7fb34415b000, 4},
      {0x7fb34423a000, 0x7fb344291000, 128},
  };
  EXPECT_EQ(PristineFileMappings(smaps), expected);
}

TEST(PristineFileMappings, CutOffTextDropsTheUnfinishedMapping) {
  const std::string smaps = test::ReadFile(KESTO_FIXTURES "/proc/smaps");
  // Cut inside the locale table's block, before its VmFlags line.
  const std::size_t cut = smaps.find("VmFlags", smaps.find("LC_CTYPE"));
  ASSERT_NE(cut, std::string::npos);
  EXPECT_EQ(PristineFileMappings(smaps.substr(0, cut)).size(), 3u);
}

// One mapping's block as the kernel writes it, with the fields that matter.
struct Block {
  // The default block is library code: a private r-xp mapping of a file, resident, with no
  // anonymous or locked pages. Of all the shapes below, this is the one that counts as pristine.
  std::string header = "7f0000000000-7f0000004000 r-xp 00001000 fe:00 333537   /usr/lib/libx.so.1";
  std::string rss = "16 kB";
  std::string anonymous = "0 kB";
  std::string locked = "0 kB";
  std::string flags = "rd ex mr mw me";
  bool withAnonymous = true;
  bool withFlags = true;

  // Lines come in the kernel's order. The Anonymous and VmFlags lines can be left out, to model a
  // block that lacks them or was cut off.
  std::string Text() const {
    std::string text = header + "\nSize:                 16 kB\nRss:                " + rss +
                       "\nPss:                  16 kB\nPrivate_Clean:         0 kB\n";
    if (withAnonymous) text += "Anonymous:          " + anonymous + "\n";
    text += "Swap:                  0 kB\nLocked:             " + locked + "\nTHPeligible:           0\n";
    if (withFlags) text += "VmFlags: " + flags + "\n";
    return text;
  }
};

TEST(PristineFileMappings, OneRulePerCase) {
  struct Case {
    const char* name;
    Block block;
    bool released;
  };
  // with starts from the default block and changes only what a case names, so each case differs
  // from library code by one rule.
  auto with = [](auto change) {
    Block block;
    change(block);
    return block;
  };
  const Case cases[] = {
      {"library code", Block{}, true},
      {"read-only data of a library",
       with([](Block& b) { b.header = "7f0000000000-7f0000004000 r--p 00000000 fe:00 333537 /usr/lib/libx.so.1"; }),
       true},
      {"relocated data made read-only", with([](Block& b) {
         // The mapping is read-only now, but its 4 kB of anonymous pages are private copies, which
         // rules it out.
         b.header = "7f0000000000-7f0000004000 r--p 00003000 fe:00 333537 /usr/lib/libx.so.1";
         b.anonymous = "4 kB";
       }),
       false},
      {"writable data nobody wrote yet",
       with([](Block& b) { b.header = "7f0000000000-7f0000004000 rw-p 00003000 fe:00 333537 /usr/lib/libx.so.1"; }),
       false},
      {"read-only shared file (a font cache)", with([](Block& b) {
         // A shared file mapping may give back its pages while it is read-only; the writable
         // shared case below may not.
         b.header = "7f0000000000-7f0000004000 r--s 00000000 fe:00 4711 /var/cache/fontconfig/x.cache-8";
       }),
       true},
      {"writable shared memory",
       with([](Block& b) { b.header = "7f0000000000-7f0000004000 rw-s 00000000 00:01 2800 /memfd:xorg (deleted)"; }),
       false},
      {"anonymous memory", with([](Block& b) { b.header = "7f0000000000-7f0000004000 r--p 00000000 00:00 0 "; }),
       false},
      {"[vdso]", with([](Block& b) { b.header = "7f0000000000-7f0000004000 r-xp 00000000 00:00 0   [vdso]"; }), false},
      {"nothing resident", with([](Block& b) { b.rss = "0 kB"; }), false},
      {"locked in memory", with([](Block& b) { b.locked = "16 kB"; }), false},
      {"device memory", with([](Block& b) {
         // Both the device path and the io and pf flags mark this as device memory rather than
         // file pages.
         b.header = "7f0000000000-7f0000004000 r--p 00000000 00:05 77 /dev/dri/card0";
         b.flags = "rd mr io pf dd";
       }),
       false},
      {"a library replaced on disk since", with([](Block& b) { b.header += " (deleted)"; }), true},
      {"a path with spaces",
       with([](Block& b) { b.header = "7f0000000000-7f0000004000 r--p 00000000 fe:00 9 /home/u/My Fonts/a b.ttf"; }),
       true},
      {"no Anonymous line", with([](Block& b) { b.withAnonymous = false; }), false},
      {"cut before VmFlags", with([](Block& b) { b.withFlags = false; }), false},
      {"garbled Rss", with([](Block& b) { b.rss = "16 pages"; }), false},
      {"garbled Anonymous", with([](Block& b) { b.anonymous = "x kB"; }), false},
      {"garbled range", with([](Block& b) { b.header.replace(0, 1, "z"); }), false},
      {"range backwards", with([](Block& b) { b.header.replace(0, 25, "7f0000004000-7f0000000000"); }), false},
  };
  // Each case is parsed alone as a whole smaps text. A released block must yield exactly its
  // header's range, and a garbled or missing field rejects the block rather than being guessed.
  for (const Case& c : cases) {
    const std::vector<MappedRange> ranges = PristineFileMappings(c.block.Text());
    const std::vector<MappedRange> expected =
        c.released ? std::vector<MappedRange>{{0x7f0000000000, 0x7f0000004000, 16}} : std::vector<MappedRange>{};
    EXPECT_EQ(ranges, expected) << c.name;
  }
}

TEST(PristineFileMappings, EachBlockIsJudgedOnItsOwn) {
  // Four blocks in a row: pristine code, relocated data, a block with an unreadable Rss, and more
  // code. The rejected blocks are dropped without losing the blocks after them.
  Block relocated;
  relocated.header = "7f0000004000-7f0000008000 r--p 00003000 fe:00 333537 /usr/lib/libx.so.1";
  relocated.anonymous = "4 kB";
  Block broken;
  broken.header = "7f0000008000-7f000000c000 r-xp 00001000 fe:00 4 /usr/lib/liby.so.1";
  broken.rss = "?";
  Block code;
  code.header = "7f000000c000-7f0000010000 r-xp 00001000 fe:00 5 /usr/lib/libz.so.1";
  const std::vector<MappedRange> ranges =
      PristineFileMappings(Block{}.Text() + relocated.Text() + broken.Text() + code.Text());
  const std::vector<MappedRange> expected = {{0x7f0000000000, 0x7f0000004000, 16},
                                             {0x7f000000c000, 0x7f0000010000, 16}};
  EXPECT_EQ(ranges, expected);
  // An empty text gives an empty list rather than an error.
  EXPECT_TRUE(PristineFileMappings("").empty());
}

}  // namespace
}  // namespace kesto
