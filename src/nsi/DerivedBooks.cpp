#include "nsi/DerivedBooks.h"

#include "nsi/LocalDatabase.h"

namespace flk::nsi {

MemTable queryT023(const LocalDatabase& /*database*/) {
  return MemTable("T023");
}
MemTable queryT024(const LocalDatabase& /*database*/) {
  return MemTable("T024");
}

}  // namespace flk::nsi
