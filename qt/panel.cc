/*
 * Draws a raised frame with a caption and stays out of the focus order.
 */
#include "qt/panel.h"

#include <QPainter>

TPanel::TPanel(const QString& caption, QWidget* parent) : QFrame(parent), caption_(caption) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  setMidLineWidth(0);
  setFocusPolicy(Qt::NoFocus);
}

void TPanel::paintEvent(QPaintEvent* event) {
  // The frame goes first, so the caption lies on top.
  QFrame::paintEvent(event);
  QPainter(this).drawText(rect(), Qt::AlignCenter, caption_);
}
