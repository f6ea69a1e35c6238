/*
 * Turns the sheets of a print (lines of strikes, each a byte with a style at a horizontal
 * position) into an A4 PDF drawn with cairo. Fonts builds one scaled font for each of the 8
 * styles, and each StyleFont looks up the glyph of a code page 850 byte the first time that byte
 * is drawn. draw_lines gathers one line's strikes into a glyph run per style. render_pdf writes
 * the document through a temporary file and puts it in place only after cairo and the file both
 * report success. render_pdf_file reads the raw bytes of a print file first and splits them with
 * read_sheets.
 */
#include "print/pdf_render.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/codepage.hpp"
#include "platform/paths.hpp"
#include "print/print_output.hpp"
#include "storage/output_guard.hpp"

namespace tx::print {

namespace {

// A4 portrait in points.
constexpr double kPageWidth = 595.28;   // A4 in points
constexpr double kPageHeight = 841.89;
constexpr double kLeft = 18.0;
// (595.28 - 36) / 80 is about 6.99 pt per column of normal pitch. A strike's x counts seventeenths
// of that (kUnit).
constexpr double kNormalAdvance = (kPageWidth - 2 * kLeft) / 80.0;  // 80 columns of normal pitch
constexpr double kUnit = kNormalAdvance / 17.0;                    // 1/170 inch, scaled to fit
constexpr double kSheetLines = 60.0;
constexpr double kLineHeight = 12.0;  // six lines per inch
constexpr int kMostLines = 80;
// (841.89 - 60 × 12) / 2 is about 60.9 pt, which centres the 60 lines vertically.
constexpr double kTop = (kPageHeight - kSheetLines * kLineHeight) / 2.0;
// The font size is the column advance divided by 0.6, about 11.65 pt, so that one monospaced glyph
// advances exactly one normal column.
constexpr double kEmAdvance = 0.6;  // advance of a monospaced glyph, in em

// Bytes below 0x80 pass through unchanged, and the rest go through the code page 850 table. It
// encodes in one to three UTF-8 bytes, which covers the code points below U+10000.
std::string utf8_of(unsigned char b) {
  char32_t cp = b < 0x80 ? static_cast<char32_t>(b) : cp850_to_unicode(b);
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// One scaled font per style, with the glyph of each code page 850 byte.
struct StyleFont {
  cairo_scaled_font_t* font = nullptr;
  std::array<long, 256> glyph{};
  std::array<bool, 256> known{};
  // Marks the byte known before the lookup, so a byte with no glyph is not looked up again and
  // keeps glyph 0.
  long index(unsigned char b) {
    if (!known[b]) {
      known[b] = true;
      glyph[b] = 0;
      cairo_glyph_t* gl = nullptr;
      int n = 0;
      const std::string s = utf8_of(b);
      if (cairo_scaled_font_text_to_glyphs(font, 0, 0, s.data(), static_cast<int>(s.size()), &gl, &n, nullptr,
                                           nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
          n >= 1)
        glyph[b] = static_cast<long>(gl[0].index);
      cairo_glyph_free(gl);
    }
    return glyph[b];
  }
};

// cairo keeps the fonts it found through fontconfig for the life of the
// process; both caches are given back at exit, so that a leak check sees
// only what the program itself kept.
void release_font_caches_at_exit() {
  // The static initialiser registers the exit handler once per process, however many Fonts are
  // built.
  static const bool registered = [] {
    std::atexit([] {
      cairo_debug_reset_static_data();
      FcFini();
    });
    return true;
  }();
  (void)registered;
}

struct Fonts {
  std::array<StyleFont, 8> by_style;
  cairo_font_face_t* regular = nullptr;
  cairo_font_face_t* bold = nullptr;
  // The horizontal scale is the style's strike width over 17. A glyph then advances size × width ×
  // 0.6 = strike width × kUnit, which matches the positions draw_lines uses. Metric hinting is off
  // so that advance is not rounded.
  explicit Fonts(double size) {
    release_font_caches_at_exit();
    regular = cairo_toy_font_face_create(kPdfFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    bold = cairo_toy_font_face_create(kPdfFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_font_options_t* opt = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
    cairo_matrix_t ctm;
    cairo_matrix_init_identity(&ctm);
    for (int st = 0; st < 8; ++st) {
      const double width = strike_width(static_cast<std::uint8_t>(st)) / 17.0;
      cairo_matrix_t m;
      cairo_matrix_init(&m, size * width, 0, 0, size, 0, 0);
      // The bold bit of the style selects the bold face.
      by_style[static_cast<std::size_t>(st)].font =
          cairo_scaled_font_create((st & kBold) ? bold : regular, &m, &ctm, opt);
    }
    cairo_font_options_destroy(opt);
  }
  ~Fonts() {
    for (auto& f : by_style) cairo_scaled_font_destroy(f.font);
    cairo_font_face_destroy(regular);
    cairo_font_face_destroy(bold);
  }
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
};

// A chunk of more than 60 lines is drawn closer together: 80 lines give 12 × 60 / 80 = 9 pt each.
// The baseline sits 22% of a line above the line's bottom. Control bytes, 0x7F, 0xFF and spaces
// are skipped, since they draw nothing. One run per style means each font is set once per line.
void draw_lines(cairo_t* cr, Fonts& fonts, const std::vector<SheetLine>& lines, std::size_t from, std::size_t to) {
  const std::size_t count = to - from;
  const double lh = count > kSheetLines ? kLineHeight * kSheetLines / static_cast<double>(count) : kLineHeight;
  std::array<std::vector<cairo_glyph_t>, 8> runs;
  for (std::size_t i = from; i < to; ++i) {
    const auto& line = lines[i];
    if (line.strikes.empty()) continue;
    const double baseline = kTop + static_cast<double>(i - from + 1) * lh - lh * 0.22;
    for (auto& r : runs) r.clear();
    for (const Strike& s : line.strikes) {
      if (s.byte < 0x20 || s.byte == 0x7F || s.byte == ' ' || s.byte == 0xFF) continue;
      auto& sf = fonts.by_style[s.style & 7];
      runs[s.style & 7].push_back({static_cast<unsigned long>(sf.index(s.byte)), kLeft + s.x * kUnit, baseline});
    }
    for (int st = 0; st < 8; ++st) {
      auto& r = runs[static_cast<std::size_t>(st)];
      if (r.empty()) continue;
      cairo_set_scaled_font(cr, fonts.by_style[static_cast<std::size_t>(st)].font);
      cairo_show_glyphs(cr, r.data(), static_cast<int>(r.size()));
    }
  }
}

}  // namespace

// Reads in 64 KiB chunks. A read error after opening still returns the bytes read, with an error
// given as EIO.
std::string read_file(const std::string& path, std::string& error) {
  error.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = io_error("ler o arquivo", path, errno);
    return {};
  }
  std::string out;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  const bool bad = std::ferror(f);
  std::fclose(f);
  if (bad) error = io_error("ler o arquivo", path, EIO);
  return out;
}

// A path refused by the output guard stops before any file is created. Cairo writes into the
// temporary file through the stream callback, and a failed write becomes a cairo write error.
bool render_pdf(const std::vector<Sheet>& sheets, const std::string& path, const std::string& title,
                std::string& error) {
  error.clear();
  // Never over a file of the program; made beside its place and put there
  // only when complete.
  if (auto why = storage::refused_output(path)) {
    error = *why;
    return false;
  }
  platform::TempFile out(path);
  if (!out.ok()) {
    error = "Não foi possível criar o arquivo "_cp.str() + from_utf8(path) + ": " + from_utf8(out.error());
    return false;
  }
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      [](void* closure, const unsigned char* data, unsigned int length) {
        auto* t = static_cast<platform::TempFile*>(closure);
        return t->write(std::string_view(reinterpret_cast<const char*>(data), length)) ? CAIRO_STATUS_SUCCESS
                                                                                       : CAIRO_STATUS_WRITE_ERROR;
      },
      &out, kPageWidth, kPageHeight);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    // errno may be 0 here, so EACCES is reported instead.
    error = io_error("criar o arquivo", path, errno ? errno : EACCES);
    cairo_surface_destroy(surface);
    return false;
  }
  if (!title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, to_utf8(title).c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "TX2014");
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  {
    // The block scope destroys the scaled fonts before the context and the surface.
    Fonts fonts(kNormalAdvance / kEmAdvance);
    bool any = false;
    for (const Sheet& sheet : sheets) {
      std::size_t n = sheet.lines.size();
      // A sheet with no lines still gives one blank page. A long sheet goes on in chunks of 80
      // lines: 170 lines give pages of 80, 80 and 10.
      for (std::size_t from = 0; from < std::max<std::size_t>(n, 1); from += kMostLines) {
        draw_lines(cr, fonts, sheet.lines, from, std::min(n, from + kMostLines));
        cairo_show_page(cr);
        any = true;
      }
    }
    // With no sheets at all, the document still gets one blank page.
    if (!any) cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing flushes the remaining output through the callback, so the status is read only after
  // it.
  cairo_surface_finish(surface);
  const cairo_status_t st = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (st != CAIRO_STATUS_SUCCESS) {
    // The temporary file's own error is reported in preference to cairo's status text.
    error = "Não foi possível gravar o arquivo "_cp.str() + from_utf8(path) + ": " +
            from_utf8(out.error().empty() ? cairo_status_to_string(st) : out.error());
    return false;
  }
  // The file is put in place only after everything else succeeded. Every earlier return leaves it
  // uncommitted.
  if (!out.commit()) {
    error = "Não foi possível gravar o arquivo "_cp.str() + from_utf8(path) + ": " + from_utf8(out.error());
    return false;
  }
  return true;
}

bool render_pdf_file(const std::string& text_path, const std::string& pdf_path, const std::string& title,
                     std::string& error) {
  // A read failure stops the call before any PDF is attempted.
  std::string bytes = read_file(text_path, error);
  if (!error.empty()) return false;
  return render_pdf(read_sheets(bytes), pdf_path, title, error);
}

}  // namespace tx::print
