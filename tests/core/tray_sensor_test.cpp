// The tray number showing a sensor: chosen from the menu or named in the
// settings file, read only while it is shown, and the menu offering only
// what this machine has.
#include <QMenu>

#include <cmath>

#include "main_form_fixture.h"
#include "settings/profile_file.h"

namespace kesto {
namespace {

using TraySensor = test::MainFormFixture;

// Looks the entry up among the form's tray-menu actions by object name; when none matches, it
// records a non-fatal failure naming the entry and returns null.
QAction* Entry(TMainForm& form, const char* objectName) {
  for (QAction* entry : form.Menu().tray)
    if (entry->objectName() == objectName) return entry;
  ADD_FAILURE() << "no tray entry " << objectName;
  return nullptr;
}

// TrayInfo=2 selects one of the resource entries. The entries stay hidden and disabled, yet the
// stored 2 survives loading and Stop writes it back unchanged.
TEST_F(TraySensor, TheResourceEntriesAreHiddenAndTheirStoredChoiceKeepsItsMeaning) {
  Settings("TrayInfo=2\n");
  Start();
  for (QAction* resource : {form->Menu().NSys, form->Menu().NUser, form->Menu().NGDI}) {
    EXPECT_FALSE(resource->isVisible()) << resource->objectName().toStdString();
    EXPECT_FALSE(resource->isEnabled());
  }
  EXPECT_EQ(form->State.TrayInfo, 2) << "the stored choice is kept";
  Stop();
  EXPECT_EQ(ProfileFile(SettingsPath()).ReadString("Kestomon", "TrayInfo", ""), "2");
}

// Triggering NTemp sets TrayInfo to 11 with source "temp". It draws the reading 61.4 as the whole
// number "61" and hands over exactly one tray picture.
TEST_F(TraySensor, AChosenSensorIsShownSavedAndReadOnlyWhileShown) {
  sensors->values["temp"] = 61.4;
  Start();
  Entry(*form, "NTemp")->trigger();
  EXPECT_EQ(form->State.TrayInfo, 11);
  EXPECT_EQ(form->State.TraySource, "temp");
  EXPECT_TRUE(Entry(*form, "NTemp")->isChecked());
  EXPECT_EQ(form->State.TrayText, "61");
  EXPECT_EQ(Count("tray picture"), 1);

  form->hide();  // the tray reads its sensor whether the window is seen or not
  const int reads = sensors->reads["temp"];
  Cycle();
  // One Cycle while hidden adds exactly one read, so the tray's sensor is polled even with the
  // window unseen.
  EXPECT_EQ(sensors->reads["temp"], reads + 1);

  // Leaving the sensor choice closes its reader. Triggering NTemp again re-selects it, so Stop
  // saves TrayInfo 11 together with TraySource "temp".
  Entry(*form, "N6")->trigger();  // swap usage: the thermometer is read no more
  EXPECT_EQ(sensors->open, 0);
  EXPECT_FALSE(Entry(*form, "NTemp")->isChecked());
  Entry(*form, "NTemp")->trigger();
  Stop();
  const ProfileFile file(SettingsPath());
  EXPECT_EQ(file.ReadString("Kestomon", "TrayInfo", ""), "11");
  EXPECT_EQ(file.ReadString("Kestomon", "TraySource", ""), "temp");
}

// A source that only the settings file can name is still read: 40.2 is shown as "40". No tray
// entry matches it, so none is checked.
TEST_F(TraySensor, AnySensorCanBeNamedInTheSettingsFile) {
  sensors->values["disk_used:/home"] = 40.2;
  Settings("TrayInfo=11\nTraySource=disk_used:/home\n");
  Start();
  Cycle();
  EXPECT_EQ(form->State.TrayText, "40");
  for (QAction* entry : form->Menu().tray) EXPECT_FALSE(entry->isChecked()) << entry->objectName().toStdString();
}

// An absent sensor is opened once at start and then never read across three cycles, and the tray
// text stays "-".
TEST_F(TraySensor, ASensorTheMachineLacksShowsADashAndCostsNothingMore) {
  Settings("TrayInfo=11\nTraySource=battery\n");
  Start();
  for (int i = 0; i < 3; ++i) Cycle();
  EXPECT_EQ(form->State.TrayText, "-");
  EXPECT_EQ(sensors->opens["battery"], 1);
  EXPECT_EQ(sensors->reads["battery"], 0);
}

// Each source here is rejected when loading: empty, unknown, and two forms with a colon. TrayInfo
// then falls back to 0.
TEST_F(TraySensor, ASensorChoiceWithoutAUsableNameShowsNothing) {
  for (const char* source : {"", "nonsense", "temp:", "disk_used:relative"}) {
    Settings(std::string("TrayInfo=11\nTraySource=") + source + "\n");
    Start();
    EXPECT_EQ(form->State.TrayInfo, 0) << source;
    Stop();
  }
}

// Emitting aboutToShow makes the form ask which sensors exist, showing present ones and hiding
// absent ones. The second emit leaves the battery's open count unchanged, so the answer from the
// first is kept.
TEST_F(TraySensor, TheMenuHidesTheSensorsThisMachineLacksOnce) {
  sensors->values["temp"] = 50.0;
  sensors->values["load1"] = 0.3;
  Start();
  emit form->Menu().NTray->aboutToShow();
  EXPECT_TRUE(Entry(*form, "NTemp")->isVisible());
  EXPECT_TRUE(Entry(*form, "NLoad")->isVisible());
  EXPECT_FALSE(Entry(*form, "NBattery")->isVisible());
  EXPECT_FALSE(Entry(*form, "NFreq")->isVisible());
  EXPECT_EQ(sensors->open, 0) << "asking keeps no reader open";
  const int opens = sensors->opens["battery"];
  emit form->Menu().NTray->aboutToShow();
  EXPECT_EQ(sensors->opens["battery"], opens) << "the machine is asked once";
}

// The skin has two meters, one for temp and one for battery. While the window is shown, temp reads
// "55" and the battery meter is hidden. After hiding, two cycles add no temp reads and the battery
// is never opened again.
TEST_F(TraySensor, ASkinsSensorsAreReadOnlyWhileTheWindowIsSeen) {
  sensors->values["temp"] = 55.0;
  dir.Write("skin/t/t.xml", R"(<meter data="temp" left="0" top="0"/><meter data="battery" left="0" top="10"/>)");
  WriteDigitGlyphs("skin/t/");
  Settings("Skin=skin/t/t.xml\n");
  Start();
  ASSERT_EQ(form->Widgets.Meters.size(), 2u);
  form->show();
  Cycle();
  EXPECT_EQ(form->Widgets.Meters[0]->ShownText, "55");
  EXPECT_TRUE(form->Widgets.Meters[1]->isHidden()) << "no battery: the skin's empty value";
  const int reads = sensors->reads["temp"];
  form->hide();
  Cycle();
  Cycle();
  EXPECT_EQ(sensors->reads["temp"], reads);
  EXPECT_EQ(sensors->opens["battery"], 1);
}

}  // namespace
}  // namespace kesto
