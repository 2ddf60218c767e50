/*
 * Shows one journal row as captioned, wrapping labels in a scroll area. The constructor builds all
 * labels once; showRow() then only replaces their texts and hides the rows that have nothing to
 * say, and clearRow() is the same path with empty input. Captions and values are parallel arrays
 * joined by their index.
 */
#include "gui/RowDetailPanel.h"

#include <QFormLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace flk::gui {
namespace {

// The order must match the texts array in showRow(), and the count must match kFields, since the
// constructor indexes this array up to it.
constexpr std::array<const char*, 6> kCaptions = {
    "Сообщение:", "Код ошибки:", "Элемент:", "Значение:", "Запись / случай / услуга:",
    "Файл, блок:"};

QLabel* wrappedLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  // Journal text that looks like markup, such as "<b>", is shown literally instead of being
  // rendered.
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

QString qText(const std::string& text) {
  return QString::fromStdString(text);
}

// "a / b / c" of the parts that are given.
QString joined(std::initializer_list<const std::string*> parts) {
  // An empty part loses its separator too: "12", "" and "3" give "12 / 3". If all are empty the
  // result is empty, which makes showRow() hide the line.
  QStringList given;
  for (const std::string* part : parts) {
    if (!part->empty()) {
      given << qText(*part);
    }
  }
  return given.join(" / ");
}

}  // namespace

RowDetailPanel::RowDetailPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("rowDetail");
  auto* content = new QWidget;
  auto* form = new QFormLayout(content);
  form->setRowWrapPolicy(QFormLayout::WrapLongRows);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  form->setContentsMargins(4, 4, 4, 4);
  for (std::size_t field = 0; field < kFields; ++field) {
    captions_[field] = new QLabel(kCaptions[field], content);
    fields_[field] = wrappedLabel(content);
    form->addRow(captions_[field], fields_[field]);
  }
  fields_[0]->setObjectName("detailMessage");
  QFont bold = fields_[0]->font();
  bold.setBold(true);
  fields_[0]->setFont(bold);
  descriptionCaption_ = new QLabel("Описание проверки:", content);
  description_ = wrappedLabel(content);
  description_->setObjectName("checkDescription");
  form->addRow(descriptionCaption_, description_);

  auto* scroll = new QScrollArea;
  scroll->setWidget(content);
  // The content takes the width of the visible area, so long texts wrap to it.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  // Comes last because it sets texts and visibility on every label created above.
  clearRow();
}

void RowDetailPanel::showRow(const base::JournalRow& row, const std::string& description) {
  const std::array<QString, kFields> texts = {
      qText(row.colCOMMENT),
      qText(row.colOSHIB),
      qText(row.colELNAME),
      qText(row.colVALFIELD),
      joined({&row.colVALUE, &row.colIDCASE, &row.colNUMUSL}),
      joined({&row.colFILENAME, &row.colBLNAME}),
  };
  for (std::size_t field = 0; field < kFields; ++field) {
    fields_[field]->setText(texts[field]);
    // Field 0, the message, stays visible even when empty; the others disappear together with
    // their captions.
    captions_[field]->setVisible(field == 0 || !texts[field].isEmpty());
    fields_[field]->setVisible(field == 0 || !texts[field].isEmpty());
  }
  description_->setText(qText(description));
  descriptionCaption_->setVisible(!description.empty());
  description_->setVisible(!description.empty());
}

void RowDetailPanel::clearRow() {
  showRow({}, {});
}

QStringList RowDetailPanel::shownTexts() const {
  QStringList texts;
  for (std::size_t field = 0; field < kFields; ++field) {
    // isVisibleTo() asks whether the label would show if the panel did, so this also works before
    // the panel is on screen.
    if (fields_[field]->isVisibleTo(this)) {
      texts << captions_[field]->text() + " " + fields_[field]->text();
    }
  }
  if (description_->isVisibleTo(this)) {
    texts << descriptionCaption_->text() + " " + description_->text();
  }
  return texts;
}

}  // namespace flk::gui
