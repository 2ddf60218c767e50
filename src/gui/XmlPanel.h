#pragma once

#include <QPlainTextEdit>

#include "gui/XmlExcerpt.h"

namespace flk::gui {

// Shows the XML around a journal row's element, the element highlighted.
class XmlPanel : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit XmlPanel(QWidget* parent = nullptr);

  void show(const XmlExcerpt& excerpt);
  // The highlighted text, for tests and copying.
  QString markedText() const;
};

}  // namespace flk::gui
