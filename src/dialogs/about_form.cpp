#include "dialogs/about_form.h"

#include <QApplication>
#include <QGroupBox>
#include <QScreen>
#include <QStyle>

#include "dialogs/dialog_font.h"

namespace kesto {
namespace {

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

TAboutForm::TAboutForm(const AboutSkinInfo& skin, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("バージョン情報"));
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
  Label3 = AddLabel(this, QString::fromUtf8("Kestomon プロジェクト"), 16, 104);

  auto* group = new QGroupBox(QString::fromUtf8("スキン情報"), this);
  group->setGeometry(8, 126, 324, 116);
  const char* const captions[] = {"タイトル", "バージョン", "作成者", "HP", "E-Mail"};
  for (int i = 0; i < 5; ++i) AddLabel(group, QString::fromUtf8(captions[i]), 10, 20 + 18 * i);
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
  LTitle->setText(QString::fromStdString(skin.Title));
  LVer->setText(QString::fromStdString(skin.Version));
  LAuthor->setText(QString::fromStdString(skin.Author));
  LHP->setText(QString::fromStdString(skin.URL));
  LEMail->setText(QString::fromStdString(skin.EMail));
  LEMail->JumpTo = skin.EMail;
}

void TAboutForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

}  // namespace kesto
