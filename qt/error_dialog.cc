#include "qt/error_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "shell/error_dialog_metrics.h"
#include "shell/message_box.h"

namespace {
// The text, read-only and plain: as tall as it needs, up to most of the screen, so that the
// buttons stay in reach however long a pasted field text is; longer text scrolls.
QTextEdit* CreateTextView(const QString& text, QWidget* parent) {
  auto* view = new QTextEdit(parent);
  view->setObjectName(QStringLiteral("ErrorText"));
  view->setReadOnly(true);
  view->setAcceptRichText(false);
  view->setPlainText(text);
  view->setFrameShape(QFrame::NoFrame);
  view->setWordWrapMode(static_cast<std::size_t>(text.size()) > kErrorTextLong
                            ? QTextOption::WrapAnywhere
                            : QTextOption::WrapAtWordBoundaryOrAnywhere);
  view->viewport()->setAutoFillBackground(false);

  view->document()->setTextWidth(kErrorTextWidth);
  const int needed = static_cast<int>(std::ceil(view->document()->size().height()));
  const int most = static_cast<int>(parent->screen()->availableGeometry().height() *
                                    kErrorTextMostOfScreenHeight);
  const int scroll_bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setFixedSize(kErrorTextWidth + scroll_bar, std::min(needed, most));
  return view;
}
}  // namespace

int ShowErrorDialog(QWidget* owner, const QString& text, const QString& caption) {
  QDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("ErrorDialog"));
  dialog.setWindowTitle(caption);
  dialog.setModal(true);

  auto* icon = new QLabel(&dialog);
  const int icon_size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(icon_size));
  icon->setAlignment(Qt::AlignTop);

  // A row of our own, not a button box: a box orders its buttons as the desktop's theme says
  // (Cancel first on GNOME, XFCE and others), and this dialog has one order everywhere.
  auto* ok = new QPushButton(QStringLiteral("&OK"), &dialog);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  ok->setObjectName(QStringLiteral("OkButton"));
  cancel->setObjectName(QStringLiteral("CancelButton"));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  // In a message box O alone answers OK, as Alt+O does, wherever the focus is in the dialog.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_O), QKeySequence(Qt::SHIFT | Qt::Key_O)}) {
    QObject::connect(new QShortcut(key, &dialog), &QShortcut::activated, ok, &QPushButton::click);
  }

  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(CreateTextView(text, &dialog));
  auto* column = new QVBoxLayout(&dialog);
  column->addLayout(row);
  column->addLayout(buttons);
  column->setSizeConstraint(QLayout::SetFixedSize);

  ok->setFocus();
  return dialog.exec() == QDialog::Accepted ? kAnswerOk : kAnswerCancel;
}
