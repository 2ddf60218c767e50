/*
 * Builds the sample journal and registry text that the protocol tests share, and gives them two
 * ways to inspect output: running a command and checking an XML declaration. The values are tied
 * to literals in those tests, so a change here has to be matched there.
 */
#include "ProtocolTestSupport.h"

#include <cstdio>
#include <memory>
#include <string_view>

namespace flk::protocol::test {

base::ErrorJournal sampleJournal() {
  base::ErrorJournal journal;
  // Each row is filled completely before the next append, so no reference is used after the
  // journal has grown.
  auto& personal = journal.append();
  personal.colN = "1";
  personal.colFILENAME = "LM010001T09001_240101";
  personal.colBLNAME = "PERS";
  personal.colELNAME = "FAM";
  personal.colVALFIELD = "Иванов";
  personal.colOSHIB = "904";
  personal.colCOMMENT = "Фамилия содержит недопустимые символы";

  auto& service = journal.append();
  service.colN = "2";
  service.colFILENAME = "HM010001T09001_240101";
  service.colBLNAME = "USL";
  service.colELNAME = "CODE_USL";
  service.colVALFIELD = "A01.01.001";
  service.colVALUE = "17";
  service.colIDCASE = "42";
  service.colNUMUSL = "3";
  service.colOSHIB = "003K.00.0330";
  service.colCOMMENT = "Код услуги не найден в справочнике V001";

  auto& header = journal.append();
  header.colN = "3";
  header.colFILENAME = "HM010001T09001_240101";
  header.colBLNAME = "SCHET";
  header.colOSHIB = "903";
  header.colCOMMENT = "Сумма счета не равна сумме случаев";

  auto& archive = journal.append();
  archive.colN = "4";
  archive.colOSHIB = "9008";
  archive.colCOMMENT = "Недопустимое имя файла";
  return journal;
}

std::string commandOutput(const std::string& command) {
  // The deleter closes the pipe on every way out, and it is not called when popen returned null.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) {
    return {};
  }
  std::string output;
  char buffer[4096];
  // A read of zero bytes ends the loop. The buffer is not null-terminated, so exactly the number
  // of bytes read is appended.
  while (const std::size_t read = fread(buffer, 1, sizeof buffer, pipe.get())) {
    output.append(buffer, read);
  }
  return output;
}

bool startsWithTheOnlyDeclaration(const std::string& bytes) {
  constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";
  // The search starts at offset 1 to step over the declaration that opens the text at offset 0.
  return bytes.starts_with(kDeclaration) && bytes.find("<?xml", 1) == std::string::npos;
}

std::string sampleRegistry(const std::string& accountExtras) {
  // The blanks around SUMMAV are deliberate: the report test expects "1234.50" from them. The
  // extras go in as further children of SCHET, after SUMMAV.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<ZL_LIST><ZGLV><VERSION>3.2</VERSION><DATA>2024-02-05</DATA>"
         "<FILENAME>HM010001T09001_240101</FILENAME></ZGLV>"
         "<SCHET><CODE>1</CODE><CODE_MO>010001</CODE_MO><YEAR>2024</YEAR><MONTH>3</MONTH>"
         "<NSCHET>77-Б</NSCHET><DSCHET>2024-03-05</DSCHET><SUMMAV>  1234.50 </SUMMAV>" +
         accountExtras + "</SCHET></ZL_LIST>\n";
}

}  // namespace flk::protocol::test
