#pragma once

#include <QWidget>
#include <memory>

#include "plot/canvas.h"

// Image1: shows the plot surface's raster unscaled at its top-left corner. There is no
// picture until the first access of Canvas(); every drawing call marks the picture, and
// however many calls a run makes, it is repainted once, from the retained raster.
class TImage : public QWidget {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent);

  // Creates the raster, at the control's size, on the first access.
  TCanvas& Canvas();
  bool HasPicture() const { return canvas_ != nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void MarkChanged();

  std::unique_ptr<TCanvas> canvas_;
  bool repaint_pending_ = false;
};
