#pragma once
// Carries a printer's settings into a report run and solves the layout
// problems every print form meets: the logo, its placement, fitting a text.

#include <functional>
#include <ostream>
#include <string>

#include "dfe/print/QkDFeReport.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

namespace qk {

class TDFeReportFortes {
public:
    TDFeReportFortes() = delete;

    static void ApplyPrinterSettings(report::Report& report, const TQkDFeReport& printer);
    static void ApplyMargins(report::Report& report, const TQkDFeReport& printer);
    // One report run with the printer's settings: previewed or printed as
    // MostraPreview says; a title given names the job.
    static void PreviewOrPrint(report::Report& report, const TQkDFeReport& printer, const std::string& title = {});
    // The pages through the PDF filter to its file, or into a stream.
    static void SaveReportPDF(report::Report& report, report::PDFFilter& filter, const TQkDFeReport& printer,
                              const std::string& fileName);
    static void WriteReportPDF(report::Report& report, report::PDFFilter& filter, const TQkDFeReport& printer,
                               std::ostream& out);
    // Raises "Erro ao gerar PDF. Arquivo não informado" for a blank name and
    // "Erro ao gerar PDF. Diretório: <folder> não pode ser criado".
    static void PreparePDFFilter(report::PDFFilter& filter, const TQkDFeReport& printer, const std::string& fileName);
    // A file name or the image bytes; false (and no picture) for anything else.
    static bool LoadLogo(report::Image& image, const std::string& logo);
    static void ApplyLogoExpansion(report::Image& image, const TExpandeLogoMarcaConfig& config);
    static void ShrinkFontToFit(report::Memo& memo, int minimumSize);
    // The longest filling of the "|" gaps with blanks that stays narrower than
    // width; a text wider already keeps every character.
    static std::string SpreadTextToWidth(const std::string& text, double width, const report::Font& font);
    // The first length from `from` on at which a text grown to it reaches
    // its width (`reached` must stay true once true); `limit` when none does.
    static int FirstLengthReaching(int from, int limit, const std::function<bool(int)>& reached);
};

}  // namespace qk
