#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace flk::logic {

class TFlk;

// Kind of the checked registry, derived from its file name and account comment. A type of its
// own, distinct from the check run's flag set of the same name.
enum class TReesterFlag : std::uint8_t {
  rfFromMo,
  rfFromSMO,
  rfIsprSchet,
  rfDispSchet,
  rfVPM,
  rfReesterSchet,
  rfToSMO,
  rfToTFOMS,
  rfOnk,
  rfPDFRee,
  rfFD,
  rfEdMP,
  rfCovTest,
  rfFap,
};

class TReesterFlags {
 public:
  constexpr TReesterFlags() = default;
  constexpr TReesterFlags(std::initializer_list<TReesterFlag> flags) {
    for (const TReesterFlag flag : flags) {
      include(flag);
    }
  }
  constexpr void clear() { bits_ = 0; }
  constexpr void include(TReesterFlag flag) { bits_ |= bit(flag); }
  constexpr void include(const TReesterFlags& other) { bits_ |= other.bits_; }
  constexpr bool contains(TReesterFlag flag) const { return (bits_ & bit(flag)) != 0; }
  constexpr bool empty() const { return bits_ == 0; }
  constexpr std::uint16_t bits() const { return bits_; }
  constexpr bool operator==(const TReesterFlags&) const = default;

 private:
  static constexpr std::uint16_t bit(TReesterFlag flag) {
    return static_cast<std::uint16_t>(1U << static_cast<unsigned>(flag));
  }
  std::uint16_t bits_ = 0;
};

// Checks a host may switch off, in member order.
enum class TDisabledCheck : std::uint8_t {
  dcDs1Profil,
  dsProfSpec,
  dsSexProfil,
  dsTarifKsg,
  dsKsgUsl,
  dsKsgMkb,
  dsKsgDkk,
  dsNulTarif,
  dsDkk334,
  dsMkbOms,
  dsPper,
  dsItKslp,
  dsEdkolUsl,
  dsEdkolStats,
  dsEdkolAmb,
  dsEdkolDisp,
  dsDispUsl,
  dsMhmpMkb,
  dsOnkDisp,
  dsOnkDkk,
  dsLekTer,
  dsOnkIdsp4,
  dsPrik,
  dsVB_P,
  dsKsgKpg,
  dsNovor,
  dsSv,
  dsOtch,
  dsDul,
  dsDiaDS,
  dsVidHmpProf,
  dsEdkolStom19,
  dsEdkolDisp19,
  dsOnkHaveUsl,
  dsDispResult,
  dsDN,
  dsMedpersCert,
  dsRsltIshod,
  dsCovid19Ree,
  dsTalD,
  dsHospPortal,
  dsDispPercent,
  dsKratUsl,
  dsKsgGroup,
  dsKsgProfil,
  dsProfilUslok,
  dsMkbSex,
  dsDispCompl,
  dsCovid19Fio,
  dsLicMo,
  dsDsGrZdr,
  dsUseKslp,
  dsPeriod,
  dsPlanDisp,
};

inline constexpr std::size_t kDisabledCheckCount = 54;

class TDisabledChecks {
 public:
  void clear() { bits_.reset(); }
  void include(TDisabledCheck check) { bits_.set(static_cast<std::size_t>(check)); }
  bool contains(TDisabledCheck check) const { return bits_.test(static_cast<std::size_t>(check)); }
  bool empty() const { return bits_.none(); }
  std::size_t count() const { return bits_.count(); }

 private:
  std::bitset<kDisabledCheckCount> bits_;
};

// The switched-off checks a 64-bit flag mask stands for: bits 0 to 2 are members 0 to 2, bit 3
// is unused, bits 4 to 54 are members 3 to 53, higher bits are unused.
TDisabledChecks disabledChecksFromFlags(std::int64_t flags);

// Who the protocol is written for; stored only.
enum class TLogerMode : std::uint8_t { lmMO, lmSMO };

// Progress of a check: the sender, a text for the user, the running number and the total.
using TCallbFlkProgress =
    std::function<void(TFlk& Sender, const std::string& aCallbackText, int AProgres, int AOf)>;

}  // namespace flk::logic
