#pragma once
// The EFD ICMS/IPI file of one period: the blocks in the layout's order, the
// counts of block 9 taken from every block, and the file put in place whole
// once its last line is written.

#include <array>
#include <memory>
#include <string>

#include "platform/ini/ReplacingFile.h"
#include "sped/efd/Bloco0.h"
#include "sped/efd/Bloco1.h"
#include "sped/efd/Bloco9.h"
#include "sped/efd/BlocoB.h"
#include "sped/efd/BlocoC.h"
#include "sped/efd/BlocoD.h"
#include "sped/efd/BlocoE.h"
#include "sped/efd/BlocoG.h"
#include "sped/efd/BlocoEFD.h"
#include "sped/efd/BlocoH.h"
#include "sped/efd/BlocoK.h"

namespace qk::sped::efd {

class TQkSPEDFiscal {
public:
    TQkSPEDFiscal();
    ~TQkSPEDFiscal();
    TQkSPEDFiscal(const TQkSPEDFiscal&) = delete;
    TQkSPEDFiscal& operator=(const TQkSPEDFiscal&) = delete;

    const std::string& Path() const { return path_; }
    void setPath(const std::string& path);
    const std::string& Arquivo() const { return arquivo_; }
    void setArquivo(const std::string& name);
    int LinhasBuffer() const { return internal_.LinhasBuffer(); }
    void setLinhasBuffer(int lines) { internal_.setLinhasBuffer(lines); }
    const std::string& Delimitador() const { return delimitador_; }
    void setDelimitador(const std::string& delimiter);
    bool ReplaceDelimitador() const { return replaceDelimitador_; }
    void setReplaceDelimitador(bool replace);
    bool TrimString() const { return trimString_; }
    void setTrimString(bool trim);
    const std::string& CurMascara() const { return curMascara_; }
    void setCurMascara(const std::string& mask);
    void setOnError(TErrorEvent handler);

    const DateTime& DT_INI() const { return dtIni_; }
    const DateTime& DT_FIN() const { return dtFin_; }
    void SetDT_INI(const DateTime& value);
    void SetDT_FIN(const DateTime& value);

    TBloco_0 Bloco_0;
    TBloco_B Bloco_B;
    TBloco_C Bloco_C;
    TBloco_D Bloco_D;
    TBloco_E Bloco_E;
    TBloco_G Bloco_G;
    TBloco_H Bloco_H;
    TBloco_K Bloco_K;
    TBloco_1 Bloco_1;
    TBloco_9 Bloco_9;
    // The hooks a program sets to take part in block 0's lines.
    TEventsBloco_0 EventsBloco_0{Bloco_0};
    TEventsBloco_C EventsBloco_C{Bloco_C};
    TChecksBloco_C ChecksBloco_C{Bloco_C};
    TEventsBloco_D EventsBloco_D{Bloco_D};
    TEventsBloco_E EventsBloco_E{Bloco_E};

    void IniciaGeracao();
    void GenerateFile();
    void WriteBlock0();
    void WriteBlockB();
    void WriteBlockC(bool close);
    void WriteBlockD();
    void WriteBlockE();
    void WriteBlockG();
    void WriteBlockH();
    void WriteBlockK();
    void WriteBlock1();
    void WriteBlock9();

private:
    // Blocks 0 to 1 in the order of the file; block 9 apart.
    std::array<TBlocoEFD*, 9> Blocks();
    std::array<TQkSPED*, 10> Writers();
    void WriteBlock(std::size_t index, bool close = true);
    void AddEntry(std::string_view code, int count);
    void AddTypeEntries(const TBlocoEFD& block);
    void CleanUp();

    TQkTXTClass internal_;
    std::unique_ptr<ReplacingFile> output_;
    std::string path_, arquivo_;
    std::string delimitador_ = "|", curMascara_ = "#0.00";
    bool replaceDelimitador_ = false, trimString_ = true;
    TErrorEvent onError_;
    DateTime dtIni_, dtFin_;
    bool started_ = false;
};

}  // namespace qk::sped::efd
