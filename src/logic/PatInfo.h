#pragma once

#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace flk::logic {

// The patient of the record being checked, and the record's new-record sign. Fields without a
// suffix are the patient's, the _p fields the representative's.
class TPatInfo {
 public:
  std::string ot;
  std::string im;
  bool is_novor = false;
  std::string fam;
  std::vector<std::string> Dosts;  // reliability codes of the personal data (DOST)
  platform::DateTime DR = 0;
  bool is_bad_dr = false;
  std::string id_pac;
  std::string pr_nov;  // new-record sign of the registry record
  std::string docnum;
  std::string doctype;
  std::string docser;
  std::string SNILS;
  std::string docorg;
  std::string docdate;
  int W = 0;  // 1 male, 2 female
  bool IsHavePred = false;
  std::string fam_p;
  std::string ot_p;
  platform::DateTime dr_p = 0;
  std::string im_p;

  // Forgets the person. The identifier and the representative stay, and so does pr_nov: it
  // belongs to the record, which is captured before its patient is looked up.
  void Clear();
  // Appends a code unless it is blank.
  void DostAdd(const std::string& dost);
  void DostClear() { Dosts.clear(); }
  // Whether the code is among the reliability codes; false for a blank code.
  bool is_in_dost(const std::string& dos) const;
  // Surname, name and patronymic joined by blanks.
  std::string Title() const;
};

}  // namespace flk::logic
