// Painting, scrolling and double-clicks of the output window; the line
// algorithm itself is the core's.
#include "workbench/build/output_child.h"

#include <algorithm>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace zun::wb {

// The vertical bar is always shown and moves one line per step; the widget takes focus only on
// click.
OutputChild::OutputChild(const SharedFonts& fonts, QWidget* parent) : QAbstractScrollArea(parent), fonts_(fonts) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setSingleStep(1);
  viewport()->setBackgroundRole(QPalette::Base);
  setFocusPolicy(Qt::ClickFocus);
}

// Whole rows only: a 100-pixel viewport with 16-pixel rows gives 6.
int OutputChild::visibleRows() const { return viewport()->height() / fonts_.row_height; }

QRect OutputChild::lastLinesRect(int rows) const {
  // An unfinished line counts as a row. With 10 lines plus one unfinished, scrolled to 5, 8
  // visible rows and rows 3: end is 6, begin 3.
  const int count = static_cast<int>(text_.lines().size()) + (text_.pending().empty() ? 0 : 1);
  const int end = std::clamp(count - verticalScrollBar()->value(), 0, visibleRows());
  const int begin = std::max(0, end - rows);
  return QRect(0, begin * fonts_.row_height, viewport()->width(), (end - begin) * fonts_.row_height);
}

void OutputChild::setLeftClearance(int pixels) {
  // The margin changes only when it differs, so repeated calls with the same width do nothing.
  if (viewportMargins().left() != pixels) setViewportMargins(pixels, 0, 0, 0);
}

void OutputChild::write(std::string_view text) {
  text_.write(text);
  // The range is updated first, so that the maximum used below already counts the new lines.
  updateScrollRange();
  // New text keeps the end in view, as a log should.
  if (text_.last_index() > visibleRows()) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  viewport()->update();
}

void OutputChild::clear() {
  text_.clear();
  updateScrollRange();
  // An emptied window goes back to the top.
  verticalScrollBar()->setValue(0);
  viewport()->update();
}

bool OutputChild::command(int id, qintptr) {
  // Any other id returns false, leaving the command to other handlers.
  if (id != cmd::close_output) return false;
  emit closeRequested();
  return true;
}

void OutputChild::updateScrollRange() {
  int rows = static_cast<int>(text_.lines().size()) + (text_.pending().empty() ? 0 : 1);
  // The maximum lets the last row sit at the bottom: 20 rows with 8 visible gives 0 to 12.
  verticalScrollBar()->setRange(0, std::max(0, rows - visibleRows()));
  verticalScrollBar()->setPageStep(std::max(1, visibleRows()));
}

void OutputChild::resizeEvent(QResizeEvent* event) {
  // The text is told how many whole character cells fit across before the range is recomputed for
  // the new size.
  text_.set_columns(viewport()->width() / fonts_.char_width);
  updateScrollRange();
  QAbstractScrollArea::resizeEvent(event);
}

void OutputChild::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.setFont(fonts_.cell);
  const int first = verticalScrollBar()->value();
  const int ascent = QFontMetrics(fonts_.cell).ascent();
  const auto& lines = text_.lines();
  // One extra row paints the partly visible row at the bottom.
  const int rows = visibleRows() + 1;
  int row = 0;
  for (int i = first; i < static_cast<int>(lines.size()) && row < rows; ++i, ++row)
    p.drawText(0, row * fonts_.row_height + ascent, QString::fromLocal8Bit(lines[i]));
  // The unfinished line follows the last complete one, and only when the scroll value has not
  // passed it.
  if (!text_.pending().empty() && row < rows && first <= static_cast<int>(lines.size()))
    p.drawText(0, row * fonts_.row_height + ascent, QString::fromLocal8Bit(text_.pending()));
}

// One line per wheel notch, away from the user scrolls up.
void OutputChild::wheelEvent(QWheelEvent* event) {
  // Each 120 units of wheel delta is one notch, so a delta below 120 moves nothing; positive y
  // scrolls toward the top.
  int notches = event->angleDelta().y() / 120;
  if (notches != 0) verticalScrollBar()->setValue(verticalScrollBar()->value() - notches);
  event->accept();
}

void OutputChild::mouseDoubleClickEvent(QMouseEvent* event) {
  // The row under the pointer plus the scroll value gives the line index.
  int index = verticalScrollBar()->value() + static_cast<int>(event->position().y()) / fonts_.row_height;
  if (index < 0 || index > text_.last_index()) return;
  const std::string& line = text_.lines()[static_cast<size_t>(index)];
  emit lineActivated(QByteArray(line.data(), static_cast<qsizetype>(line.size())));
}

}  // namespace zun::wb
