#include "nsi/ReferenceData.h"

#include "nsi/LicenceReference.h"

namespace flk::nsi {

ReferenceData::ReferenceData() = default;
ReferenceData::~ReferenceData() = default;

bool ReferenceData::LoadReferenceData(const std::filesystem::path& programFolder,
                                      const ReferenceLoadUi& /*ui*/) {
  nsiPak_ = std::make_unique<TNsiPak>(TCallbLoadNsi{}, TNsiSet::nsReestr, programFolder / "nsi",
                                      database_);
  return true;
}

const MemTable* ReferenceData::NSInm(std::string_view spravname) const {
  const auto found = tables_.find(spravname);
  return found == tables_.end() ? nullptr : &found->second;
}

void ReferenceData::addTable(MemTable table) {
  database_.registerTable(table);
  std::string name = table.name();
  tables_.insert_or_assign(std::move(name), std::move(table));
}

void ReferenceData::ReloadK008(std::string_view codeMo) {
  if (nsiPak_) {
    nsiPak_->ReloadK008(queryLicences(database_, codeMo));
  }
}

}  // namespace flk::nsi
