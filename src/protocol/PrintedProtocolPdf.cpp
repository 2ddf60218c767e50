/*
 * Draws the printed protocol on a single A4 page with cairo and pango and returns the PDF as
 * bytes. Drawing runs from top to bottom: each drawing step takes the y it starts at and returns
 * the y where it ended, and the caller adds the gap before the next step. Positions and sizes are
 * in points, with y growing downwards. Cairo streams its output into a string, which is complete
 * only once the surface is finished; the version in the header is adjusted after that.
 */
#include "protocol/PrintedProtocolPdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace flk::protocol {
namespace {

// Page geometry in points (1/72 inch).
constexpr double kPointsPerInch = 72.0;
// With 72 points to 25.4 mm, the page width of 210 mm comes to about 595.3 points.
constexpr double kMillimetre = kPointsPerInch / 25.4;
constexpr double kPageWidth = 210 * kMillimetre;
constexpr double kPageHeight = 297 * kMillimetre;
constexpr double kMargin = 10 * kMillimetre;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
// The heading starts 22 mm below the page edge: the 10 mm margin and 12 mm more.
constexpr double kTop = kMargin + 12 * kMillimetre;

constexpr const char* kTitleFont = "Liberation Serif Bold 16";
constexpr const char* kTextFont = "Liberation Serif 12";
constexpr const char* kBoldFont = "Liberation Serif Bold 12";
constexpr const char* kCaptionFont = "Liberation Serif 9";

// Share of the content width given to the labels; of 190 mm they get 98.8 mm and the values the
// remaining 91.2 mm.
constexpr double kLabelColumnShare = 0.52;
constexpr double kCellPadding = 5;
constexpr double kRuleWidth = 0.6;

constexpr std::string_view kTitle = "Протокол";
constexpr std::string_view kSubtitle =
    "об успешном прохождении форматно-логического контроля реестра счета";

// The label and value lines of the form, in printed order.
struct FormLine {
  const char* label;
  // Names a field of ReportVariables rather than holding its text, so the table stays constant and
  // drawForm reads the value from the object it is given.
  std::string ReportVariables::*value;
};
constexpr std::array<FormLine, 9> kFormLines = {{
    {"Вид реестра", &ReportVariables::REETYPE},
    {"Имя файла электронного реестра счетов", &ReportVariables::ArchiveName},
    {"Номер счета", &ReportVariables::NSCHET},
    {"Дата  реестра", &ReportVariables::DSCHET},
    {"Отчетный период", &ReportVariables::MONTHYEAR},
    {"Сумма", &ReportVariables::SUMMAV},
    {"Количество случаев", &ReportVariables::NUMSLUCH},
    {"Версия утилиты ФЛК", &ReportVariables::PROGVER},
    {"Дата проведения ФЛК", &ReportVariables::NOW},
}};

// Signature lines: what each of the three fields under the line holds, and its share of the width.
struct SignatureField {
  std::string_view caption;
  // A fraction of the content width. The three shares of a line and the two gaps between them must
  // not exceed 1: 0.48 + 0.26 + 0.18 + 2 * 0.04 = 1.00.
  double share;
};
using SignatureLine = std::array<SignatureField, 3>;
constexpr std::array<SignatureLine, 2> kSignatureLines = {{
    {{{"должность сотрудника МО", 0.48}, {"подпись", 0.26}, {"дата", 0.18}}},
    {{{"должность сотрудника ТФОМС ЗОРН", 0.48}, {"подпись", 0.26}, {"дата", 0.18}}},
}};
constexpr double kSignatureGap = 0.04;
// Vertical space in points: above the form, above the signatory and above each signature line.
constexpr double kFormGap = 24;
constexpr double kSignatoryGap = 14;
constexpr double kSignatureLineGap = 44;

// The free function is part of the type, so the unique_ptr aliases below need no function pointer
// passed at construction and release the C objects on every way out, exceptions included.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* value) const { Free(value); }
};
// Taking void* lets one function release both the pango context and the layouts, as their pointers
// convert to it implicitly.
void unrefObject(void* object) {
  g_object_unref(object);
}
using Surface = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using Cairo = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;
using Context = std::unique_ptr<PangoContext, Deleter<void, unrefObject>>;
using Layout = std::unique_ptr<PangoLayout, Deleter<void, unrefObject>>;
using FontDescription = std::unique_ptr<PangoFontDescription,
                                        Deleter<PangoFontDescription, pango_font_description_free>>;

// Cairo hands over the file in pieces, in order; closure is the string that printedProtocolPdf
// passed when it created the surface.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Text drawn on the page: pango lays out plain text (never markup), so any character of a value
// is printed as it is.
class Page {
 public:
  // The cairo context is borrowed and must outlive the Page; the pango context made from it is
  // owned.
  explicit Page(cairo_t* cairo) : cairo_(cairo), context_(pango_cairo_create_context(cairo)) {
    // Font sizes are in points and the page is measured in points.
    pango_cairo_context_set_resolution(context_.get(), kPointsPerInch);
    // Hinting fits glyphs and their advances to a pixel grid. With it off, text keeps its
    // unrounded widths, which suits a PDF that has no fixed resolution.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context_.get(), options);
    cairo_font_options_destroy(options);
  }

  // Lays the text out within the width; returns its height.
  double text(std::string_view text, const char* font, double x, double y, double width,
              PangoAlignment alignment) {
    const Layout layout = makeLayout(text, font, width, alignment);
    cairo_move_to(cairo_, x, y);
    pango_cairo_show_layout(cairo_, layout.get());
    return height(layout);
  }

  // Uses the same layout settings as text(), so for the same text, font and width it returns the
  // height that text() will occupy. Alignment does not alter where lines break.
  double measure(std::string_view text, const char* font, double width) {
    return height(makeLayout(text, font, width, PANGO_ALIGN_LEFT));
  }

  void rule(double x1, double y1, double x2, double y2) {
    cairo_set_line_width(cairo_, kRuleWidth);
    cairo_move_to(cairo_, x1, y1);
    cairo_line_to(cairo_, x2, y2);
    cairo_stroke(cairo_);
  }

 private:
  Layout makeLayout(std::string_view text, const char* font, double width,
                    PangoAlignment alignment) {
    Layout layout(pango_layout_new(context_.get()));
    const FontDescription description(pango_font_description_from_string(font));
    pango_layout_set_font_description(layout.get(), description.get());
    // Pango counts in 1/1024 of a point (PANGO_SCALE): a width of 100 points is passed as 102400.
    pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
    // Lines break between words, and inside a word that is wider than the line, so a long file
    // name wraps within its table cell.
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout.get(), alignment);
    // The length is passed because a string_view need not end with a zero.
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
  }

  static double height(const Layout& layout) {
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout.get(), &width, &height);
    return static_cast<double>(height) / PANGO_SCALE;
  }

  cairo_t* cairo_;
  Context context_;
};

// Returns the y just below the organisation line. The 4 points are put between the lines but not
// after the last; drawProtocol adds the gap to the form.
double drawHeading(Page& page, const ReportVariables& values, double y) {
  y += page.text(kTitle, kTitleFont, kMargin, y, kContentWidth, PANGO_ALIGN_CENTER) + 4;
  y += page.text(kSubtitle, kTextFont, kMargin, y, kContentWidth, PANGO_ALIGN_CENTER) + 4;
  const std::string organisation = values.LPUName + "(" + values.CODE_MO + ")";
  return y + page.text(organisation, kTextFont, kMargin, y, kContentWidth, PANGO_ALIGN_CENTER);
}

// The label and value lines as a ruled two-column table.
double drawForm(Page& page, const ReportVariables& values, double y) {
  const double labelWidth = kContentWidth * kLabelColumnShare;
  const double valueX = kMargin + labelWidth;
  const double valueWidth = kContentWidth - labelWidth;
  const double right = kMargin + kContentWidth;
  const double top = y;
  page.rule(kMargin, y, right, y);
  for (const FormLine& line : kFormLines) {
    const std::string& value = values.*line.value;
    const double textWidth = labelWidth - 2 * kCellPadding;
    // A row is as high as its taller cell plus padding above and below, so both are measured
    // before drawing. A label of 14 points beside a wrapped value of 28 gives 28 + 2 * 5 = 38.
    const double height = std::max(page.measure(line.label, kTextFont, textWidth),
                                   page.measure(value, kTextFont, valueWidth - 2 * kCellPadding)) +
                          2 * kCellPadding;
    page.text(line.label, kTextFont, kMargin + kCellPadding, y + kCellPadding, textWidth,
              PANGO_ALIGN_LEFT);
    page.text(value, kTextFont, valueX + kCellPadding, y + kCellPadding,
              valueWidth - 2 * kCellPadding, PANGO_ALIGN_LEFT);
    y += height;
    page.rule(kMargin, y, right, y);
  }
  // The vertical rules come last because the bottom of the table is known only after each row's
  // height has been added.
  page.rule(kMargin, top, kMargin, y);
  page.rule(valueX, top, valueX, y);
  page.rule(right, top, right, y);
  return y;
}

// Draws one row of ruled fields with the captions 2 points below the rule, and returns the y under
// the tallest caption, so a caption that wraps pushes down what follows.
double drawSignatureLine(Page& page, const SignatureLine& line, double y) {
  double x = kMargin;
  double captionsHeight = 0;
  for (const SignatureField& field : line) {
    const double width = kContentWidth * field.share;
    page.rule(x, y, x + width, y);
    captionsHeight = std::max(captionsHeight, page.text(field.caption, kCaptionFont, x, y + 2,
                                                        width, PANGO_ALIGN_CENTER));
    // As shares of the content width, the fields start at 0, 0.52 and 0.82, and the last ends at
    // 1.00, flush with the right edge of the form.
    x += width + kContentWidth * kSignatureGap;
  }
  return y + 2 + captionsHeight;
}

void drawProtocol(Page& page, const ReportVariables& values) {
  double y = drawHeading(page, values, kTop);
  y = drawForm(page, values, y + kFormGap);
  y += kSignatoryGap;
  // The signatory's line stays in place even when it is empty.
  y += std::max(page.text(values.POD_ZL, kBoldFont, kMargin, y, kContentWidth, PANGO_ALIGN_LEFT),
                page.measure(" ", kBoldFont, kContentWidth));
  for (const SignatureLine& line : kSignatureLines) {
    // The gap is added to the y returned for the previous line, so the first signature line is
    // spaced from the signatory's text and the second from the captions of the first.
    y = drawSignatureLine(page, line, y + kSignatureLineGap);
  }
}

// Cairo objects keep their first error and ignore later drawing calls, so one check after a series
// of calls covers the whole series.
void checkStatus(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("PDF: ") + cairo_status_to_string(status));
  }
}

// Cairo before 1.18 offers PDF 1.5 at most; a PDF 1.5 file is also a valid PDF 1.7 file, so only
// the version in its header needs to change.
void declareVersion17(std::string& pdf) {
  constexpr std::string_view kOldHeader = "%PDF-1.5";
  // A file that starts with any other version is left alone. The digit is replaced in place, so
  // the length, and with it the byte offsets in the PDF's cross-reference table, stay valid.
  if (pdf.starts_with(kOldHeader)) {
    pdf[kOldHeader.size() - 1] = '7';
  }
}

}  // namespace

std::string printedProtocolPdf(const ReportVariables& values) {
  // Declared before the surface so that it is destroyed after it; the surface may still write to
  // this string while it exists.
  std::string pdf;
  Surface surface(
      cairo_pdf_surface_create_for_stream(appendToString, &pdf, kPageWidth, kPageHeight));
  checkStatus(cairo_surface_status(surface.get()));
#if CAIRO_VERSION >= CAIRO_VERSION_ENCODE(1, 18, 0)
  cairo_pdf_surface_restrict_to_version(surface.get(), CAIRO_PDF_VERSION_1_7);
#else
  cairo_pdf_surface_restrict_to_version(surface.get(), CAIRO_PDF_VERSION_1_5);
#endif
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                 "Протокол об успешном прохождении ФЛК");
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Утилита ФЛК");
  {
    // The inner scope releases the page and the drawing context before the surface is finished.
    const Cairo cairo(cairo_create(surface.get()));
    cairo_set_source_rgb(cairo.get(), 0, 0, 0);
    Page page(cairo.get());
    drawProtocol(page, values);
    cairo_show_page(cairo.get());
    checkStatus(cairo_status(cairo.get()));
  }
  // Finishing writes the rest of the file into the string, so the status is checked again
  // afterwards, and the bytes are touched only then.
  cairo_surface_finish(surface.get());
  checkStatus(cairo_surface_status(surface.get()));
  declareVersion17(pdf);
  return pdf;
}

}  // namespace flk::protocol
