/*
 * Shows a query result as a read-only grid that can be sorted, filtered by column value and
 * stripped of unwanted columns. setResult copies the table as text into an item model;
 * ColumnFilterModel sits between that model and the view and hides rows that miss a chosen value.
 * FilterHeaderView draws an arrow button in each section and reports clicks on it, which open the
 * menu that sets the filter. Columns are passed around by logical index, so dragging sections to
 * another place does not disturb filters or hidden columns.
 */
#include "gui/QueryResultView.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <set>

#include "nsi/MemTable.h"

namespace flk::gui {
namespace {

constexpr int kFilterButtonWidth = 14;
constexpr const char* kAllValues = "(Все)";
// The filter menu lists at most this many values of a column.
constexpr std::size_t kMaxFilterChoices = 200;

}  // namespace

// No value lifts the column's condition, whereas an empty string is a real condition that keeps
// rows with a blank cell.
void ColumnFilterModel::setColumnValue(int column, const std::optional<QString>& value) {
  if (value) {
    values_[column] = *value;
  } else {
    values_.erase(column);
  }
  invalidateFilter();
}

void ColumnFilterModel::clearColumnValues() {
  values_.clear();
  invalidateFilter();
}

// Conditions are joined by "and", and each needs the cell's exact text, case included. With none
// set, the loop is skipped and the row is accepted.
bool ColumnFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  for (const auto& [column, value] : values_) {
    if (sourceModel()->index(sourceRow, column, sourceParent).data().toString() != value) {
      return false;
    }
  }
  return true;
}

FilterHeaderView::FilterHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsMovable(true);
  // A header created on its own does not react to clicks by default, and sorting by a click on a
  // caption needs it to.
  setSectionsClickable(true);
  setContextMenuPolicy(Qt::CustomContextMenu);
}

QRect FilterHeaderView::filterButtonRect(int logicalIndex) const {
  // A section at 100 that is 80 wide puts the button at 100 + 80 - 14 - 2 = 164, leaving two
  // pixels free at its right edge.
  const int left =
      sectionViewportPosition(logicalIndex) + sectionSize(logicalIndex) - kFilterButtonWidth - 2;
  return {left, 2, kFilterButtonWidth, height() - 4};
}

void FilterHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // The base class may leave the painter's pen, font or clip changed, so its state is restored
  // before the arrow is drawn.
  painter->save();
  QHeaderView::paintSection(painter, rect, logicalIndex);
  painter->restore();
  // Must match filterButtonRect, or clicks would miss the drawn arrow. QRect::right() is the last
  // pixel inside: for the section at 100 and 80 wide it is 179, and 179 - 14 - 1 is again 164.
  const QRect button(rect.right() - kFilterButtonWidth - 1, rect.top() + 2, kFilterButtonWidth,
                     rect.height() - 4);
  QStyleOption option;
  // Centres an arrow area about eight pixels high: a button 20 high loses 10 - 4 = 6 at the top
  // and at the bottom.
  option.rect = button.adjusted(2, button.height() / 2 - 4, -2, -(button.height() / 2 - 4));
  option.palette = palette();
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, painter, this);
}

QSize FilterHeaderView::sectionSizeFromContents(int logicalIndex) const {
  QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
  // Reserves room for the button, so that fitting a column to its contents does not put the arrow
  // over the caption.
  size.rwidth() += kFilterButtonWidth + 4;
  return size;
}

void FilterHeaderView::mousePressEvent(QMouseEvent* event) {
  const int section = logicalIndexAt(event->position().toPoint());
  if (section >= 0 && event->button() == Qt::LeftButton &&
      filterButtonRect(section).contains(event->position().toPoint())) {
    emit filterButtonClicked(section, event->globalPosition().toPoint());
    // The base class does not see this press, so using the button does not also sort, move or
    // resize the column.
    return;
  }
  QHeaderView::mousePressEvent(event);
}

QueryResultView::QueryResultView(QWidget* parent)
    : QTableView(parent),
      model_(new QStandardItemModel(this)),
      filter_(new ColumnFilterModel(this)),
      header_(new FilterHeaderView(this)) {
  setObjectName("resultGrid");
  filter_->setSourceModel(model_);
  setHorizontalHeader(header_);
  setModel(filter_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSortingEnabled(true);
  // Enabling sorting sorts at once; column -1 returns to the source order, so a result first
  // appears as the query delivered it.
  sortByColumn(-1, Qt::AscendingOrder);
  verticalHeader()->setVisible(true);
  verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(header_, &FilterHeaderView::filterButtonClicked, this, &QueryResultView::showFilterMenu);
  connect(header_, &QWidget::customContextMenuRequested, this, &QueryResultView::showColumnMenu);
}

void QueryResultView::setResult(const nsi::MemTable& table) {
  // Old conditions go first: they are kept by column number and would otherwise apply to unrelated
  // columns of the new result.
  filter_->clearColumnValues();
  model_->clear();
  QStringList captions;
  for (const auto& field : table.fields()) {
    captions << QString::fromStdString(field.name);
  }
  model_->setColumnCount(static_cast<int>(captions.size()));
  model_->setHorizontalHeaderLabels(captions);
  for (std::size_t row = 0; row < table.rowCount(); ++row) {
    QList<QStandardItem*> cells;
    for (std::size_t field = 0; field < table.fieldCount(); ++field) {
      auto* cell =
          new QStandardItem(QString::fromStdString(table.text(row, static_cast<int>(field))));
      cell->setEditable(false);
      cells << cell;
    }
    model_->appendRow(cells);
  }
  // Columns hidden for an earlier result do not stay hidden for this one.
  for (int column = 0; column < model_->columnCount(); ++column) {
    header_->setSectionHidden(column, false);
  }
  resizeColumnsToContents();
}

QStringList QueryResultView::filterChoices(int column) const {
  std::set<QString> values;
  // Reads the unfiltered model, so values hidden by the current filters are still offered. The
  // scan stops at 200 distinct values, and the set lists them in sorted order.
  for (int row = 0; row < model_->rowCount() && values.size() < kMaxFilterChoices; ++row) {
    values.insert(model_->index(row, column).data().toString());
  }
  QStringList choices{kAllValues};
  for (const auto& value : values) {
    choices << value;
  }
  return choices;
}

void QueryResultView::showFilterMenu(int column, const QPoint& globalPosition) {
  QMenu menu(this);
  const QStringList choices = filterChoices(column);
  for (qsizetype i = 0; i < choices.size(); ++i) {
    QAction* choice = menu.addAction(choices[i]);
    // The first entry is recognised by position, not by text, so a cell that itself reads "(Все)"
    // can still be filtered for.
    const std::optional<QString> value = i == 0 ? std::nullopt : std::optional<QString>(choices[i]);
    connect(choice, &QAction::triggered, this,
            [this, column, value] { filter_->setColumnValue(column, value); });
  }
  menu.exec(globalPosition);
}

void QueryResultView::showColumnMenu(const QPoint& position) {
  QMenu menu(this);
  for (int column = 0; column < model_->columnCount(); ++column) {
    QAction* shown = menu.addAction(model_->headerData(column, Qt::Horizontal).toString());
    shown->setCheckable(true);
    shown->setChecked(!header_->isSectionHidden(column));
    // Connected after setChecked, so setting the initial tick does not fire the handler.
    connect(shown, &QAction::toggled, this,
            [this, column](bool on) { header_->setSectionHidden(column, !on); });
  }
  menu.exec(header_->mapToGlobal(position));
}

}  // namespace flk::gui
