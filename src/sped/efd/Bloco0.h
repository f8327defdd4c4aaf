#pragma once
// Block 0 of the EFD ICMS/IPI file: the taxpayer, the tables the other blocks
// refer to (participants, units, items, natures, accounts) and the closing.

#include "sped/efd/BlocoEFD.h"
#include "sped/efd/Registro0.h"

namespace qk::sped::efd {

class TBloco_0 : public TBlocoEFD {
public:
    TBloco_0();

    TRegistro0000 Registro0000;
    TRegistro0001 Registro0001;
    TRegistro0002 Registro0002;
    TRegistro0990 Registro0990;

    TRegistro0000& GetRegistro0000() { return Registro0000; }
    TRegistro0001& GetRegistro0001() { return Registro0001; }
    TRegistro0005& GetRegistro0005() { return Registro0001.Registro0005; }
    TRegistro0100& GetRegistro0100() { return Registro0001.Registro0100; }
    TRegistro0150& AddRegistro0150() { return Registro0001.Registro0150.New(); }
    TRegistro0190& AddRegistro0190() { return Registro0001.Registro0190.New(); }
    TRegistro0200& AddRegistro0200() { return Registro0001.Registro0200.New(); }
    TRegistro0400& AddRegistro0400() { return Registro0001.Registro0400.New(); }

    void WriteRegistro0000();
    // 0001, 0002 and, with data, every register below 0001.
    void WriteRegistro0001();
    void WriteRegistro0990();

    // Register 0002 is due from 2020 for an industrial establishment.
    bool Writes0002() const;

    bool HasData() const override { return Registro0001.IND_MOV == 0; }
    void WriteOpening() override { WriteRegistro0001(); }
    void WriteClosing() override { WriteRegistro0990(); }
    int ClosingCount() const override { return Registro0990.QTD_LIN_0; }
    void ResetClosingCount() override { Registro0990.QTD_LIN_0 = 0; }
    void ClearRegisters() override;

protected:
    LineContext LineGates() const override;

private:
    void WriteParticipants();
    void WriteItems();
};

}  // namespace qk::sped::efd
