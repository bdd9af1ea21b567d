// The skin makers' guide (docs/skins.md) shows what the program does: every
// skin file in it is checked by the real program with the example's
// pictures beside it, a mistake shown on purpose is reported with the very
// words the guide prints, and the guide's picture is what its render
// command draws.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/run_program.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

using test::RunProgram;

constexpr const char* kGuide = KESTO_DOCS "/skins.md";
constexpr const char* kExampleFolder = KESTO_DOCS "/skin-example";

// A fenced block of the guide: its info words ("xml", "xml bad", "console")
// and its lines.
struct Fence {
  std::string info;
  int line = 0;  // of the opening fence, 1-based
  std::string body;
};

std::vector<Fence> Fences(const std::string& markdown) {
  std::vector<Fence> fences;
  std::istringstream lines(markdown);
  std::string text;
  Fence* open = nullptr;
  for (int number = 1; std::getline(lines, text); ++number) {
    if (text.rfind("```", 0) == 0) {
      if (open != nullptr) {
        open = nullptr;
      } else {
        fences.push_back({text.substr(3), number, {}});
        open = &fences.back();
      }
    } else if (open != nullptr) {
      open->body += text + "\n";
    }
  }
  return fences;
}

// The guide's example folder, copied so that each skin file can be written
// into it as "example.xml".
void CopyExample(const test::TempDir& into) {
  const QDir from(kExampleFolder);
  for (const QString& name : from.entryList(QDir::Files))
    ASSERT_TRUE(QFile::copy(from.filePath(name), QString::fromStdString(into.File(name.toStdString()))))
        << name.toStdString();
}

test::ProgramRun CheckInExample(const std::string& skin) {
  test::TempDir folder;
  CopyExample(folder);
  QFile::remove(QString::fromStdString(folder.File("example.xml")));
  folder.Write("example.xml", skin);
  return RunProgram({"--check-skin", "example.xml"}, test::ProgramBinary(), QProcessEnvironment::systemEnvironment(),
                    folder.Path());
}

// The command of a console block, its "\" continuations joined, split as
// the shell in the guide would, without the "$ kestomon".
QStringList CommandOf(const std::string& body) {
  std::string command;
  std::istringstream lines(body);
  for (std::string line; std::getline(lines, line);) {
    if (command.empty() && line.rfind("$ kestomon --render-skin", 0) != 0) continue;
    const bool continued = !line.empty() && line.back() == '\\';
    command += continued ? line.substr(0, line.size() - 1) : line;
    if (!continued) break;
  }
  QStringList words = QProcess::splitCommand(QString::fromStdString(command));
  if (words.size() >= 2) words.remove(0, 2);
  return words;
}

TEST(SkinGuide, EverySkinFileInTheGuideIsCleanAndEveryMistakeIsReportedAsShown) {
  const std::vector<Fence> fences = Fences(test::ReadFile(kGuide));
  int clean = 0, mistakes = 0;
  std::string last;
  for (std::size_t i = 0; i < fences.size(); ++i) {
    const Fence& fence = fences[i];
    if (fence.info != "xml" && fence.info != "xml bad") continue;
    const std::string where = "the block at docs/skins.md:" + std::to_string(fence.line);
    const test::ProgramRun run = CheckInExample(fence.body);
    if (fence.info == "xml") {
      ++clean;
      last = fence.body;
      EXPECT_EQ(run.exitCode, 0) << where;
      EXPECT_EQ(run.out, "") << where;
      continue;
    }
    ++mistakes;
    EXPECT_EQ(run.exitCode, 1) << where;
    EXPECT_NE(run.out, "") << where << " is reported";
    // The report the guide prints after it, word for word.
    if (i + 1 < fences.size() && fences[i + 1].info == "console") {
      const std::string& shown = fences[i + 1].body;
      const std::string command = "$ kestomon --check-skin example.xml\n";
      ASSERT_EQ(shown.rfind(command, 0), 0u) << where;
      EXPECT_EQ(run.out, shown.substr(command.size())) << where;
    }
  }
  // The six steps of the worked example, and the slips of the check's section.
  EXPECT_GE(clean, 6);
  EXPECT_GE(mistakes, 1);
  // The last step is the finished skin, as committed beside its pictures.
  EXPECT_EQ(last, test::ReadFile(std::string(kExampleFolder) + "/example.xml"));
}

TEST(SkinGuide, ThePictureInTheGuideIsWhatItsRenderCommandDraws) {
  QStringList command;
  for (const Fence& fence : Fences(test::ReadFile(kGuide)))
    if (fence.body.find("$ kestomon --render-skin") != std::string::npos) command = CommandOf(fence.body);
  ASSERT_GE(command.size(), 4) << "the guide shows a --render-skin command";
  ASSERT_EQ(command.mid(0, 4), QStringList({"--render-skin", "example.xml", "-o", "example.png"}));

  test::TempDir folder;
  CopyExample(folder);
  const test::ProgramRun run =
      RunProgram(command, test::ProgramBinary(), QProcessEnvironment::systemEnvironment(), folder.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QImage drawn =
      QImage(QString::fromStdString(folder.File("example.png"))).convertToFormat(QImage::Format_ARGB32);
  const QImage shown = QImage(KESTO_DOCS "/skin-example.png").convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(shown.isNull());
  EXPECT_TRUE(drawn == shown) << "docs/skin-example.png is not what the guide's command draws: render it again";
}

}  // namespace
}  // namespace kesto
