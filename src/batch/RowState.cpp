/*
 * Gives each row state its text and background from one constant table, indexed by the enum's
 * value. The build fails when an entry stands out of order.
 */
#include "batch/RowState.h"

#include <array>

namespace flk::batch {
namespace {

constexpr std::array kLooks{
    RowStateLook{RowState::Queued, "Очередь", {252, 224, 81}},
    RowStateLook{RowState::Checking, "Проверка...", {219, 232, 255}},
    RowStateLook{RowState::Passed, "Проверка успешно пройдена", {152, 255, 152}},
    RowStateLook{RowState::Failed, "Проверка завершилась с ошибками", {245, 210, 198}},
};

constexpr bool inStateOrder() {
  for (std::size_t i = 0; i < kLooks.size(); ++i) {
    if (kLooks[i].state != static_cast<RowState>(i)) {
      return false;
    }
  }
  return true;
}
static_assert(inStateOrder(), "the looks are indexed by state");

}  // namespace

const RowStateLook& lookOf(RowState state) {
  // The index is not checked, so a state added to the enum needs its own entry in kLooks.
  return kLooks[static_cast<std::size_t>(state)];
}

std::string_view stateText(RowState state) {
  return lookOf(state).text;
}

}  // namespace flk::batch
