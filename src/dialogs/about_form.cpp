/*
 * Builds the fixed-size about dialog: the program's icon, name, version and two links at the top,
 * then a "Skin" group whose rows show what the loaded skin says about itself. The constructor
 * places every widget at fixed coordinates and only then calls FormCreate, which fills the skin
 * rows. SkinLink keeps a skin's link clickable only when IsOpenableSkinLink accepts its address;
 * otherwise it turns the label into plain text in the surrounding colour. showEvent centres the
 * dialog on the primary screen each time it is shown.
 */
#include "dialogs/about_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

#include "dialogs/dialog_font.h"

namespace kesto {
namespace {

// The context must equal the one given to QT_TRANSLATE_NOOP below, or the marked strings are not
// found in the translation.
QString Text(const char* source) { return QCoreApplication::translate("kesto::TAboutForm", source); }

QLabel* AddLabel(QWidget* parent, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

TLightLabel* AddLink(QWidget* parent, TJumpType type, int x, int y, int width) {
  auto* link = new TLightLabel(parent);
  link->setGeometry(x, y, width, 16);
  link->JumpType = type;
  return link;
}

QFont ProductFont(int pixels) {
  QFont font;
  font.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans", "sans-serif"});
  font.setPixelSize(pixels);
  font.setBold(true);
  return font;
}

}  // namespace

bool IsOpenableSkinLink(const std::string& address) {
  // Parsed as the label opens it (TLightLabel hands QUrl the same text in
  // the same mode), so what is checked here is what would be opened.
  const QUrl url(QString::fromStdString(address), QUrl::TolerantMode);
  if (!url.isValid() || url.isRelative()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == "http" || scheme == "https") return !url.host().isEmpty();
  if (scheme != "mailto" || url.path().isEmpty()) return false;
  const auto items = QUrlQuery(url).queryItems();
  return std::all_of(items.begin(), items.end(), [](const QPair<QString, QString>& item) {
    const QString key = item.first.toLower();
    return key == "subject" || key == "body" || key == "cc" || key == "bcc";
  });
}

TAboutForm::TAboutForm(const AboutSkinInfo& skin, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Text(QT_TRANSLATE_NOOP("kesto::TAboutForm", "About")));
  setFont(DialogFont());
  setFixedSize(340, 284);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  Image1 = new QLabel(this);
  Image1->setGeometry(16, 14, 32, 32);
  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
  Image1->setPixmap(icon.pixmap(32, 32));

  Label1 = AddLabel(this, "Kestomon", 64, 12);
  Label1->setFont(ProductFont(18));
  // Sized again because AddLabel measured the text in the dialog font, before the larger bold face
  // was set.
  Label1->adjustSize();
  Label2 = AddLabel(this, "Ver 1.30beta2", 64, 36);
  Label2->setFont(ProductFont(12));
  Label2->adjustSize();

  AddLabel(this, "HP", 16, 62);
  LightLabel1 = AddLink(this, TJumpType::jtCaption, 70, 62, 254);
  LightLabel1->setText(kHomePage);
  AddLabel(this, "E-Mail", 16, 82);
  LightLabel2 = AddLink(this, TJumpType::jtMail, 70, 82, 254);
  LightLabel2->setText(kMailAddress);
  LightLabel2->JumpTo = kMailAddress;
  Label3 = AddLabel(this, Text(QT_TRANSLATE_NOOP("kesto::TAboutForm", "The Kestomon project")), 16, 104);

  auto* group = new QGroupBox(Text(QT_TRANSLATE_NOOP("kesto::TAboutForm", "Skin")), this);
  group->setGeometry(8, 126, 324, 116);
  const char* const captions[] = {QT_TRANSLATE_NOOP("kesto::TAboutForm", "Title"),
                                  QT_TRANSLATE_NOOP("kesto::TAboutForm", "Version"),
                                  QT_TRANSLATE_NOOP("kesto::TAboutForm", "Author"), "HP", "E-Mail"};
  for (int i = 0; i < 5; ++i) AddLabel(group, Text(captions[i]), 10, 20 + 18 * i);
  // Rows are 18 pixels apart from y 20: the three plain labels take 20, 38 and 56, and the two
  // links below continue the column at 74 and 92, level with the five captions.
  QLabel** const plain[] = {&LTitle, &LVer, &LAuthor};
  for (int i = 0; i < 3; ++i) {
    *plain[i] = new QLabel(group);
    (*plain[i])->setGeometry(84, 20 + 18 * i, 232, 16);
  }
  LHP = AddLink(group, TJumpType::jtCaption, 84, 74, 232);
  LEMail = AddLink(group, TJumpType::jtMail, 84, 92, 232);

  Button1 = new QPushButton("OK", this);
  Button1->setGeometry(132, 250, 75, 25);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

  FormCreate(skin);
}

void TAboutForm::FormCreate(const AboutSkinInfo& skin) {
  // The skin's texts come from a stranger: shown as written, never as rich
  // text (which would load the pictures an <img> names).
  for (QLabel* label : {LTitle, LVer, LAuthor}) label->setTextFormat(Qt::PlainText);
  LTitle->setText(QString::fromStdString(skin.Title));
  LVer->setText(QString::fromStdString(skin.Version));
  LAuthor->setText(QString::fromStdString(skin.Author));
  SkinLink(*LHP, skin.URL, skin.URL);
  // The address is checked with a "mailto:" prefix, while the label shows the bare address.
  SkinLink(*LEMail, skin.EMail, "mailto:" + skin.EMail);
  if (LEMail->JumpType == TJumpType::jtMail) LEMail->JumpTo = skin.EMail;
}

void TAboutForm::SkinLink(TLightLabel& label, const std::string& text, const std::string& address) {
  label.setTextFormat(Qt::PlainText);
  label.setText(QString::fromStdString(text));
  // An empty text returns here, so its label keeps the link settings AddLink gave it.
  if (text.empty() || IsOpenableSkinLink(address)) return;
  // Plain text: no jump, no light, no hand, and the colour of the labels beside it.
  label.JumpType = TJumpType::jtNone;
  label.JumpTo.clear();
  label.LightEnabled = false;
  label.ClickEnabled = false;
  label.setCursor(Qt::ArrowCursor);
  // The group box's text colour is used, so a demoted link matches the captions beside it.
  const QColor plain = label.parentWidget() != nullptr ? label.parentWidget()->palette().color(QPalette::WindowText)
                                                       : label.palette().color(QPalette::WindowText);
  label.SetDefaultFont({label.DefaultFont().font, RGBColor(plain.red(), plain.green(), plain.blue())});
}

void TAboutForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // For example, an available area of 1920×1040 at the origin has centre (959, 519), and the
  // 340×284 dialog's rect has centre (169, 141), so the dialog moves to (790, 378).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

}  // namespace kesto
