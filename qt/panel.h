#pragma once

#include <QFrame>
#include <QString>

// A panel: a raised one-pixel bevel around the window's background, its caption centred.
class TPanel : public QFrame {
  Q_OBJECT

 public:
  TPanel(const QString& caption, QWidget* parent);
  QString Caption() const { return caption_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};
