/*
 * Shows a canvas created on demand and gathers its change calls into a single repaint.
 */
#include "qt/image_view.h"

#include <QImage>
#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
}

TCanvas& TImage::Canvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<TCanvas>(width(), height());
    canvas_->OnChange = [this] { MarkChanged(); };
  }
  return *canvas_;
}

void TImage::MarkChanged() {
  if (repaint_pending_) return;
  repaint_pending_ = true;
  update();
}

void TImage::paintEvent(QPaintEvent*) {
  // Cleared even without a picture, so that the next drawing can ask for a repaint.
  repaint_pending_ = false;
  if (!canvas_) return;
  const TRaster& raster = canvas_->Raster();
  // QImage borrows the raster's bytes without copying. The row length is passed because QImage
  // otherwise expects rows padded to four bytes.
  const QImage picture(raster.Bytes(), raster.Width(), raster.Height(), raster.BytesPerLine(),
                       QImage::Format_RGB888);
  QPainter(this).drawImage(0, 0, picture);
}
