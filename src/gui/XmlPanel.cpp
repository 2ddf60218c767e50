/*
 * Shows an excerpt as read-only fixed-width text, highlights the marked lines through an extra
 * selection and scrolls to them; markedText() reads the highlight back from that selection.
 */
#include "gui/XmlPanel.h"

#include <QFontDatabase>
#include <QTextBlock>

namespace flk::gui {

XmlPanel::XmlPanel(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName("xmlPanel");
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void XmlPanel::show(const XmlExcerpt& excerpt) {
  QStringList lines;
  for (const auto& line : excerpt.lines) {
    lines << QString::fromStdString(line);
  }
  setPlainText(lines.join('\n'));
  QList<QTextEdit::ExtraSelection> marks;
  if (excerpt.firstMarked >= 0) {
    QTextCursor cursor(document()->findBlockByNumber(excerpt.firstMarked));
    const QTextBlock last = document()->findBlockByNumber(excerpt.lastMarked);
    // A block's length includes its line separator, hence the minus one: a line of 5 characters at
    // position 10 has length 6, and the selection ends at 15.
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    QTextEdit::ExtraSelection mark;
    mark.cursor = cursor;
    mark.format.setBackground(QColor(255, 214, 102));
    marks << mark;
    setTextCursor(QTextCursor(document()->findBlockByNumber(excerpt.firstMarked)));
    centerCursor();
  }
  // Set even when empty, which removes the previous excerpt's highlight.
  setExtraSelections(marks);
}

QString XmlPanel::markedText() const {
  const auto marks = extraSelections();
  // Qt separates the lines of selectedText() with U+2029, not with a newline.
  return marks.isEmpty() ? QString() : marks.front().cursor.selectedText();
}

}  // namespace flk::gui
