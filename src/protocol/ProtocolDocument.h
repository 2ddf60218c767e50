#pragma once

#include <memory>
#include <string_view>

#include "base/ErrorJournal.h"
#include "xml/Xml.h"

namespace flk::protocol {

// The FLK_P protocol document of a journal: FNAME (protocol name), FNAME_I (archive name) and one
// PR element per journal row, in journal order.
std::unique_ptr<xml::Document> buildProtocolDocument(const base::ErrorJournal& journal,
                                                     std::string_view archiveName);

}  // namespace flk::protocol
