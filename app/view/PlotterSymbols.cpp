/*
 * Draws 24 × 24 plotter mark pictures with QPainter on a white image and turns them into RGBA
 * scene images. A symbol code splits into a shape (code modulo 6) and a style (code divided by 6);
 * codes 36 and 37 are drawn on their own, and codes outside 0 … 37 draw symbol 0. Character
 * pictures draw the low byte of the code as a bold glyph. Ink that would be pure white is replaced
 * by (1, 1, 1), so it never matches the white ground.
 */
#include "app/view/PlotterSymbols.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace velmara {
namespace {

// 0x00BBGGRR to QColor, with red from the low byte.
QColor FromPlotterColour(int32_t colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

// A regular polygon (or star, with an inner radius) round the picture's centre.
QPolygonF Ring(int corners, double outer, double inner, double turn) {
  QPolygonF points;
  // A star doubles the points and alternates the radii: even indices outer, odd indices inner.
  const int steps = inner > 0 ? corners * 2 : corners;
  for (int i = 0; i < steps; ++i) {
    const double radius = inner > 0 && i % 2 ? inner : outer;
    const double angle = turn + 2.0 * std::numbers::pi * i / steps;
    // Angle 0 points straight up from the centre (12, 12), and y is negated because image rows
    // grow downward; Ring(4, 10, 0, 0) gives (12, 2), (22, 12), (12, 22) and (2, 12).
    points << QPointF(12.0 + radius * std::sin(angle), 12.0 - radius * std::cos(angle));
  }
  return points;
}

scene::Image ToImage(const QImage& picture) {
  const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
  // The pixels are copied into the vector, so the scene image owns its bytes apart from the
  // temporary QImage.
  std::vector<std::uint8_t> pixels(rgba.constBits(), rgba.constBits() + rgba.sizeInBytes());
  return scene::Image(rgba.width(), rgba.height(), std::move(pixels));
}

QImage WhitePicture() {
  QImage picture(PlotterSymbolSize, PlotterSymbolSize, QImage::Format_RGB32);
  picture.fill(Qt::white);
  return picture;
}

}  // namespace

scene::Image PlotterSymbolPicture(int code, int32_t colour) {
  // Negative or too-large codes fall back to symbol 0.
  if (code < 0 || code >= PlotterSymbolCount) code = 0;
  QImage picture = WhitePicture();
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // White ink becomes (1, 1, 1) so that it still differs from the white ground.
  const QColor ink = FromPlotterColour(colour) == Qt::white ? QColor(1, 1, 1) : FromPlotterColour(colour);
  // Six shapes, each filled, outlined, crossed, dotted, in a ring and doubled: 36 symbols, and
  // two more, a flag and an anchor-like cross.
  const int shape = code % 6, style = code / 6;
  QPolygonF outline;
  switch (shape) {
    case 0: outline = Ring(24, 9, 0, 0); break;                    // circle
    case 1: outline = Ring(4, 10, 0, std::numbers::pi / 4); break;  // square
    case 2: outline = Ring(3, 10, 0, 0); break;                     // triangle
    case 3: outline = Ring(4, 10, 0, 0); break;                     // diamond
    case 4: outline = Ring(5, 10, 4.5, 0); break;                   // star
    default: outline = Ring(6, 10, 0, 0); break;                    // hexagon
  }
  painter.setPen(QPen(ink, 2));
  if (code == 36) {
    painter.drawLine(6, 3, 6, 21);
    painter.setBrush(ink);
    painter.drawPolygon(QPolygonF({QPointF(7, 3), QPointF(19, 7), QPointF(7, 11)}));
  } else if (code == 37) {
    painter.drawLine(12, 3, 12, 21);
    painter.drawLine(5, 9, 19, 9);
    painter.drawArc(QRectF(5, 10, 14, 10), 180 * 16, 180 * 16);
  } else {
    // Styles 0 and 5 are filled and styles 1 to 4 only outlined; code 14, for example, is shape 2
    // (triangle) with style 2 (crossed).
    painter.setBrush(style == 0 || style == 5 ? QBrush(ink) : Qt::NoBrush);
    painter.drawPolygon(outline);
    if (style == 2) {
      painter.drawLine(7, 7, 17, 17);
      painter.drawLine(17, 7, 7, 17);
    } else if (style == 3) {
      painter.setBrush(ink);
      painter.drawEllipse(QPointF(12, 12), 2.5, 2.5);
    } else if (style == 4) {
      // Style 4 adds an inner ring of radius 5 with the outline's corner count; the circle keeps
      // 24 corners, and the star's 10 points give a 10-cornered ring.
      painter.drawPolygon(Ring(outline.size() > 20 ? 24 : static_cast<int>(outline.size()), 5, 0, 0));
    } else if (style == 5) {
      // Style 5 then draws a white stroke down the filled shape.
      painter.setPen(QPen(Qt::white, 2));
      painter.drawLine(12, 6, 12, 18);
    }
  }
  painter.end();
  return ToImage(picture);
}

scene::Image PlotterCharacterPicture(int code, int32_t colour) {
  QImage picture = WhitePicture();
  QPainter painter(&picture);
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(20);
  painter.setFont(font);
  painter.setPen(FromPlotterColour(colour) == Qt::white ? QColor(1, 1, 1) : FromPlotterColour(colour));
  // Only the low byte is drawn, so code 321 draws the same character as 65.
  const char32_t character = static_cast<char32_t>(code & 0xFF);
  painter.drawText(QRectF(2, 2, 22, 22), Qt::AlignLeft | Qt::AlignTop, QString::fromUcs4(&character, 1));
  painter.end();
  return ToImage(picture);
}

}  // namespace velmara
