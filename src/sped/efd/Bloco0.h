/*
 * Holds the records of block 0 in memory and exposes the write steps that turn them into lines
 * through the shared block base. A caller fills the records through the accessors; the base then
 * reaches the block through its virtual overrides, which test for data, write the opening, write
 * the closing and handle the line count. The second class stores no handlers of its own: it reads
 * and replaces the before, write and after hooks kept in the block under a register code.
 */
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
    // Root of the nested data: 0005 and 0100 are single records inside it, while 0150, 0190, 0200
    // and 0400 are lists.
    TRegistro0001 Registro0001;
    TRegistro0002 Registro0002;
    TRegistro0990 Registro0990;

    TRegistro0000& GetRegistro0000() { return Registro0000; }
    TRegistro0001& GetRegistro0001() { return Registro0001; }
    // Returns the one 0005 held in 0001, so a second call reaches the same record and overwrites
    // what was filled before.
    TRegistro0005& GetRegistro0005() { return Registro0001.Registro0005; }
    TRegistro0100& GetRegistro0100() { return Registro0001.Registro0100; }
    // Goes through New() on each call, so keep the returned reference while filling one
    // participant instead of calling again for the next field.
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

    // In IND_MOV, 0 stands for "has data" and other values for "none", the reverse of a usual
    // flag.
    bool HasData() const override { return Registro0001.IND_MOV == 0; }
    // Leads to 0001 and what hangs from it, but not to 0000, which has its own WriteRegistro0000
    // call.
    void WriteOpening() override { WriteRegistro0001(); }
    void WriteClosing() override { WriteRegistro0990(); }
    int ClosingCount() const override { return Registro0990.QTD_LIN_0; }
    // Zeroes just the counter; ClearRegisters is the separate call for the records.
    void ResetClosingCount() override { Registro0990.QTD_LIN_0 = 0; }
    void ClearRegisters() override;

protected:
    LineContext LineGates() const override;

private:
    void WriteParticipants();
    void WriteItems();
};

// The hooks of block 0, set by a program that takes part in its writing.
class TEventsBloco_0 {
public:
    // Keeps a reference to the block without owning it, so the block must outlive this object.
    explicit TEventsBloco_0(TBloco_0& block) : block_(block) {}

    // The const covers this wrapper and not the block, which is why a const getter can still reach
    // HooksOf.
    const TWriteRegistroEvent& OnBeforeWriteRegistro0000() const { return block_.HooksOf("0000").Before; }
    // Takes the handler by value and moves it into the block's slot. The slot holds one handler,
    // so a second call replaces the first.
    void setOnBeforeWriteRegistro0000(TWriteRegistroEvent e) { block_.HooksOf("0000").Before = std::move(e); }
    const TWriteRegistroEvent& OnBeforeWriteRegistro0200() const { return block_.HooksOf("0200").Before; }
    void setOnBeforeWriteRegistro0200(TWriteRegistroEvent e) { block_.HooksOf("0200").Before = std::move(e); }
    const TWriteRegistroEvent& OnBeforeWriteRegistro0206() const { return block_.HooksOf("0206").Before; }
    void setOnBeforeWriteRegistro0206(TWriteRegistroEvent e) { block_.HooksOf("0206").Before = std::move(e); }
    const TWriteRegistroEvent& OnBeforeWriteRegistro0500() const { return block_.HooksOf("0500").Before; }
    void setOnBeforeWriteRegistro0500(TWriteRegistroEvent e) { block_.HooksOf("0500").Before = std::move(e); }
    const TWriteRegistroEvent& OnBeforeWriteRegistro0600() const { return block_.HooksOf("0600").Before; }
    void setOnBeforeWriteRegistro0600(TWriteRegistroEvent e) { block_.HooksOf("0600").Before = std::move(e); }
    const TWriteRegistroEvent& OnBeforeWriteRegistro0990() const { return block_.HooksOf("0990").Before; }
    void setOnBeforeWriteRegistro0990(TWriteRegistroEvent e) { block_.HooksOf("0990").Before = std::move(e); }
    const TWriteRegistroEvent& OnWriteRegistro0000() const { return block_.HooksOf("0000").Write; }
    void setOnWriteRegistro0000(TWriteRegistroEvent e) { block_.HooksOf("0000").Write = std::move(e); }
    const TWriteRegistroEvent& OnWriteRegistro0200() const { return block_.HooksOf("0200").Write; }
    void setOnWriteRegistro0200(TWriteRegistroEvent e) { block_.HooksOf("0200").Write = std::move(e); }
    const TWriteRegistroEvent& OnWriteRegistro0206() const { return block_.HooksOf("0206").Write; }
    void setOnWriteRegistro0206(TWriteRegistroEvent e) { block_.HooksOf("0206").Write = std::move(e); }
    const TWriteRegistroEvent& OnWriteRegistro0500() const { return block_.HooksOf("0500").Write; }
    void setOnWriteRegistro0500(TWriteRegistroEvent e) { block_.HooksOf("0500").Write = std::move(e); }
    const TWriteRegistroEvent& OnWriteRegistro0600() const { return block_.HooksOf("0600").Write; }
    void setOnWriteRegistro0600(TWriteRegistroEvent e) { block_.HooksOf("0600").Write = std::move(e); }
    const TWriteRegistroEvent& OnWriteRegistro0990() const { return block_.HooksOf("0990").Write; }
    void setOnWriteRegistro0990(TWriteRegistroEvent e) { block_.HooksOf("0990").Write = std::move(e); }
    const TWriteRegistroEvent& OnAfterWriteRegistro0000() const { return block_.HooksOf("0000").After; }
    void setOnAfterWriteRegistro0000(TWriteRegistroEvent e) { block_.HooksOf("0000").After = std::move(e); }
    const TWriteRegistroEvent& OnAfterWriteRegistro0200() const { return block_.HooksOf("0200").After; }
    void setOnAfterWriteRegistro0200(TWriteRegistroEvent e) { block_.HooksOf("0200").After = std::move(e); }
    const TWriteRegistroEvent& OnAfterWriteRegistro0206() const { return block_.HooksOf("0206").After; }
    void setOnAfterWriteRegistro0206(TWriteRegistroEvent e) { block_.HooksOf("0206").After = std::move(e); }
    const TWriteRegistroEvent& OnAfterWriteRegistro0500() const { return block_.HooksOf("0500").After; }
    void setOnAfterWriteRegistro0500(TWriteRegistroEvent e) { block_.HooksOf("0500").After = std::move(e); }
    const TWriteRegistroEvent& OnAfterWriteRegistro0600() const { return block_.HooksOf("0600").After; }
    void setOnAfterWriteRegistro0600(TWriteRegistroEvent e) { block_.HooksOf("0600").After = std::move(e); }
    const TWriteRegistroEvent& OnAfterWriteRegistro0990() const { return block_.HooksOf("0990").After; }
    void setOnAfterWriteRegistro0990(TWriteRegistroEvent e) { block_.HooksOf("0990").After = std::move(e); }

private:
    // As a reference it cannot be pointed at another block later, and it leaves the class without
    // copy assignment.
    TBloco_0& block_;
};

}  // namespace qk::sped::efd
