/*
 * Gets the client certificate and its private key from PFX data or from a PKCS#11 token, and signs
 * and checks hashes with them. For a token, loading by serial number opens the shared Pkcs11Store
 * and notes the slot, AfterLoadCertificate logs in and acquires the key, and UnloadCertificate
 * gives it back. A null slot_ marks the PFX case throughout. The list of given PINs belongs to the
 * process, so a second backend using the same certificate does not log in again.
 */
#include "dfe/runtime/DFeWinCrypt.h"

#include <map>
#include <mutex>
#include <set>

#include <libp11.h>
#include <openssl/err.h>

#include "platform/text/Binary.h"
#include "platform/text/Format.h"

namespace qk {

namespace {

constexpr unsigned long kPinIncorrect = 0xA0;  // CKR_PIN_INCORRECT
constexpr unsigned long kPinInvalid = 0xA1;    // CKR_PIN_INVALID
constexpr unsigned long kPinLenRange = 0xA2;   // CKR_PIN_LEN_RANGE
constexpr unsigned long kPinLocked = 0xA4;     // CKR_PIN_LOCKED

constexpr const char* kWrongPin = "O cartão não pode ser acessado porque o PIN errado foi apresentado.";
constexpr const char* kPinBlocked =
    "O cartão não pode ser acessado porque o número máximo de tentativas de entrada de PIN foi atingido";
constexpr const char* kNoKey = "O recipiente da chave não pôde ser aberto";

// Serial numbers of the token certificates whose PIN the process gave.
std::mutex gPinLock;
std::set<std::string> gPinGiven;

// The serial's content bytes in hex, two digits a byte. Acquire compares this with the
// SerialNumber that AfterLoadCertificate passes in, so both must be written in the same form.
std::string SerialOf(X509* certificate) {
    const ASN1_INTEGER* serial = X509_get0_serialNumber(certificate);
    return BytesToHex(std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(serial)),
                                       static_cast<std::size_t>(ASN1_STRING_length(serial))));
}

}  // namespace

// One loaded PKCS#11 module per path for the whole process: a module is
// initialised once, and a token's login is shared by every session of the
// process. Keys taken from a token live while a backend holds them; the
// token is logged out only when the last holder of that token lets go, for
// a logout ends every key of the token.
class Pkcs11Store {
public:
    static std::shared_ptr<Pkcs11Store> Open(const std::string& module) {
        static std::mutex lock;
        // Weak pointers find a module in use without keeping it loaded: it is unloaded when the
        // last backend drops its store.
        static std::map<std::string, std::weak_ptr<Pkcs11Store>> open;
        // Held through the load, so two threads asking for the same path cannot both initialise
        // it.
        std::lock_guard guard(lock);
        if (auto existing = open[module].lock()) return existing;
        auto store = std::shared_ptr<Pkcs11Store>(new Pkcs11Store());
        // On failure the store is dropped here, and its destructor undoes whatever part of the
        // load had succeeded.
        if (!store->Load(module)) return nullptr;
        open[module] = store;
        return store;
    }

    ~Pkcs11Store() {
        // The keys refer to objects of the module, so they go first, then the slots, the module
        // and the context. Left to the member's own destruction, they would be freed after the
        // context. The tests below show how far Load got.
        held_.clear();
        if (slots_ != nullptr) PKCS11_release_all_slots(ctx_, slots_, count_);
        if (loaded_) PKCS11_CTX_unload(ctx_);
        if (ctx_ != nullptr) PKCS11_CTX_free(ctx_);
        ERR_clear_error();
    }

    // Calls `visit`(slot, certificate) for every certificate of the tokens the
    // store name selects, until it returns true. The certificates belong to
    // the module's cache: keep copies, not pointers.
    template <class Visit>
    void ForEachCertificate(const std::string& storeName, Visit visit) {
        std::lock_guard guard(lock_);
        // An empty name or "My" selects the tokens of all slots; any other name must equal a
        // token's label exactly.
        const bool all = storeName.empty() || storeName == "My";
        for (unsigned i = 0; i < count_; ++i) {
            PKCS11_SLOT* slot = &slots_[i];
            if (slot->token == nullptr || !slot->token->initialized) continue;
            if (!all && storeName != slot->token->label) continue;
            PKCS11_CERT* certificates = nullptr;
            unsigned n = 0;
            // A token that cannot be listed is passed over, so it does not hide the certificates
            // of the others.
            if (PKCS11_enumerate_certs(slot->token, &certificates, &n) != 0) {
                ERR_clear_error();
                continue;
            }
            for (unsigned j = 0; j < n; ++j)
                if (certificates[j].x509 != nullptr && visit(slot, &certificates[j])) return;
        }
    }

    // Login with the PIN; 0 when it went through, else the module's reason.
    unsigned long Login(PKCS11_SLOT* slot, const std::string& pin) {
        std::lock_guard guard(lock_);
        // The 0 asks libp11 for the ordinary user login, not the security officer's.
        if (PKCS11_login(slot, 0, pin.c_str()) == 0) return 0;
        const unsigned long error = ERR_peek_last_error();
        ERR_clear_error();
        if (slot->token != nullptr && slot->token->userPinLocked) return kPinLocked;
        // Reason numbers have a meaning only within their library. An error from elsewhere becomes
        // ~0ul, so that it cannot be mistaken for one of the PIN codes.
        return ERR_GET_LIB(error) == ERR_get_CKR_code() ? static_cast<unsigned long>(ERR_GET_REASON(error))
                                                         : ~0ul;
    }

    // The private key of the certificate `serial` (null when the token does
    // not show it, without login), and one more holder of the token.
    SSLUtil::PkeyPtr Acquire(PKCS11_SLOT* slot, const std::string& serial) {
        std::lock_guard guard(lock_);
        Held& held = held_[serial];
        held.slot = slot;
        // The holder is counted even when no key is found, so each Acquire needs its Release, also
        // after a null result. The search below is repeated while the entry has no key, which lets
        // a later login make the key appear.
        ++held.holders;
        if (!held.key) {
            PKCS11_CERT* certificates = nullptr;
            unsigned n = 0;
            if (slot->token != nullptr && PKCS11_enumerate_certs(slot->token, &certificates, &n) == 0)
                for (unsigned j = 0; j < n && !held.key; ++j)
                    if (certificates[j].x509 != nullptr && SerialOf(certificates[j].x509) == serial)
                        if (PKCS11_KEY* key = PKCS11_find_key(&certificates[j]))
                            held.key.reset(PKCS11_get_private_key(key));
            ERR_clear_error();
        }
        // The caller gets a reference of its own, so its pointer and the one kept in held_ can be
        // freed independently.
        if (held.key) EVP_PKEY_up_ref(held.key.get());
        return SSLUtil::PkeyPtr(held.key.get());
    }

    // One holder fewer; the last holder of a token logs it out and its
    // serial numbers leave the PIN list.
    void Release(const std::string& serial) {
        std::lock_guard guard(lock_);
        const auto it = held_.find(serial);
        if (it == held_.end()) return;
        PKCS11_SLOT* slot = it->second.slot;
        // Say certificate A has two holders and B, on the same token, has one. The first release
        // of A leaves one holder and stops here; the second removes A, but B still uses the slot,
        // so the login stays; releasing B logs the token out.
        if (--it->second.holders > 0) return;
        held_.erase(it);
        for (const auto& [other, held] : held_)
            if (held.slot == slot) return;
        // lock_ is taken before gPinLock here and in RememberPin. Keep that order, or two threads
        // can block each other.
        std::lock_guard pins(gPinLock);
        bool pinGiven = false;
        for (auto pin = pinSlots_.begin(); pin != pinSlots_.end();) {
            if (pin->second == slot) {
                pinGiven = true;
                gPinGiven.erase(pin->first);
                pin = pinSlots_.erase(pin);
            } else {
                ++pin;
            }
        }
        // A slot without an entry in pinSlots_ was not logged in through RememberPin's path, so it
        // is not logged out.
        if (pinGiven) PKCS11_logout(slot);
        ERR_clear_error();
    }

    void RememberPin(const std::string& serial, PKCS11_SLOT* slot) {
        std::lock_guard guard(lock_);
        std::lock_guard pins(gPinLock);
        gPinGiven.insert(serial);
        pinSlots_[serial] = slot;
    }

private:
    Pkcs11Store() = default;

    bool Load(const std::string& module) {
        ctx_ = PKCS11_CTX_new();
        if (ctx_ == nullptr) return false;
        loaded_ = PKCS11_CTX_load(ctx_, module.c_str()) == 0;
        if (!loaded_ || PKCS11_enumerate_slots(ctx_, &slots_, &count_) != 0) {
            ERR_clear_error();
            return false;
        }
        return true;
    }

    struct Held {
        PKCS11_SLOT* slot = nullptr;
        int holders = 0;
        SSLUtil::PkeyPtr key;
    };

    // Recursive, so that a visitor running under ForEachCertificate may call the store's other
    // methods on the same thread.
    std::recursive_mutex lock_;
    PKCS11_CTX* ctx_ = nullptr;
    bool loaded_ = false;
    PKCS11_SLOT* slots_ = nullptr;
    unsigned count_ = 0;
    std::map<std::string, Held> held_;
    std::map<std::string, PKCS11_SLOT*> pinSlots_;
};

TDFeWinCrypt::TDFeWinCrypt(TDFeSSL& owner) : TDFeOpenSSL(owner) {}

// Called here because the token must be released while store_ and tokenSerial_ still exist; by the
// time the base destructor runs they are gone.
TDFeWinCrypt::~TDFeWinCrypt() { UnloadCertificate(); }

bool TDFeWinCrypt::PinGiven(const std::string& serial) {
    std::lock_guard guard(gPinLock);
    return gPinGiven.count(serial) != 0;
}

void TDFeWinCrypt::OpenStore() {
    // A store already open stays in use, so a changed PKCS11Module takes effect after
    // UnloadCertificate has dropped it.
    if (store_) return;
    store_ = Pkcs11Store::Open(owner_.PKCS11Module);
    if (!store_)
        throw EQkDFeException("TDFeWinCrypt. Erro ao abrir StoreName: " + owner_.StoreName +
                              " Location: " + IntToStr(owner_.StoreLocation));
}

void TDFeWinCrypt::CheckDigest(TSSLDgst digest) const {
    if (digest == dgstRMD160)
        throw EQkDFeException("Digest " + std::string(EnumName(digest)) + " não suportado em " + ClassName());
}

std::string TDFeWinCrypt::GetPfxData() {
    // Loading comes first because slot_ tells where the key lives only after it. A key on a token
    // cannot be handed out, PFX data can.
    LoadCertificateIfNeeded();
    if (slot_ != nullptr) throw EQkDFeExceptionNoPrivateKey("Certificado não permite Exportar Chave Privada.");
    return owner_.DadosPFX();
}

void TDFeWinCrypt::CarregarCertificadoDeDadosPFX() {
    switch (ReadPfx()) {
        case PfxResult::NotPfx:
            throw EQkDFeException("PFXDataToCertContextWinApi: DadosPFX informado não são válidos");
        case PfxResult::WrongPassword:
            throw EQkDFeException("PFXDataToCertContextWinApi: Senha informada está errada");
        case PfxResult::Ok:
            break;
    }
    // PFX data can be read correctly and still hold no private key; such a certificate could not
    // sign, so it is refused here.
    if (!key_) {
        ReleaseKeys();
        throw EQkDFeException("PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada.");
    }
}

void TDFeWinCrypt::CarregarCertificadoDeNumeroSerie() {
    OpenStore();
    const std::string wanted = owner_.NumeroSerie();
    store_->ForEachCertificate(owner_.StoreName, [&](PKCS11_SLOT* slot, PKCS11_CERT* certificate) {
        if (SerialOf(certificate->x509) != wanted) return false;
        slot_ = slot;
        // The certificate belongs to the module's cache. Without the extra reference, certificate_
        // and the cache would both free the same one.
        X509_up_ref(certificate->x509);
        certificate_.reset(certificate->x509);
        return true;
    });
    if (slot_ == nullptr) {
        // A failed search does not keep the module open.
        store_.reset();
        throw EQkDFeException("Certificado Série: \"" + wanted + "\", não encontrado!");
    }
}

void TDFeWinCrypt::GivePin(const std::string& pin) {
    const unsigned long reason = store_->Login(slot_, pin);
    if (reason == 0) return;
    if (reason == kPinLocked) throw EQkDFeException(kPinBlocked);
    if (reason == kPinIncorrect || reason == kPinInvalid || reason == kPinLenRange)
        throw EQkDFeException(kWrongPin);
    // Any other refusal leaves the token without login; signing then reports
    // the missing key.
}

void TDFeWinCrypt::AfterLoadCertificate() {
    if (!certificate_) throw EQkDFeException("Certificado Digital não Carregado!");
    SSLUtil::FillCertificateData(dados_, certificate_.get());
    if (slot_ == nullptr) {
        dados_.KeyKind = 1;
        return;
    }
    dados_.KeyKind = 2;
    const std::string serial = dados_.SerialNumber;
    const std::string pin = owner_.Senha();
    // One login per certificate is enough for the process. GivePin raises on a wrong or blocked
    // PIN before RememberPin is reached, so such a PIN is not recorded and the next load tries
    // again. Without a PIN the key is looked for without login.
    if (!pin.empty() && !PinGiven(serial)) {
        GivePin(pin);
        store_->RememberPin(serial, slot_);
    }
    key_ = store_->Acquire(slot_, serial);
    // A non-empty tokenSerial_ means that a holder was counted, and UnloadCertificate releases on
    // that condition, which keeps Acquire and Release in pairs.
    tokenSerial_ = serial;
}

std::string TDFeWinCrypt::GetLibraryVersion() {
    return "PKCS#11 " + owner_.PKCS11Module + " " + SSLUtil::OpenSSLVersion();
}

std::string TDFeWinCrypt::CalcHash(std::istream& stream, TSSLDgst digest, bool sign) {
    // Checked before anything is read, so a refused digest leaves the stream where it was.
    CheckDigest(digest);
    // A missing key gets one more load before the failure is reported. A plain hash needs neither
    // key nor certificate.
    if (sign && !key_) LoadCertificate();
    if (sign && !key_) throw EQkDFeException(kNoKey);
    return SSLUtil::DigestStream(stream, digest, sign ? key_.get() : nullptr);
}

bool TDFeWinCrypt::ValidarHash(std::istream& stream, TSSLDgst digest, std::string_view hash, bool assinado) {
    CheckDigest(digest);
    return TDFeOpenSSL::ValidarHash(stream, digest, hash, assinado);
}

void TDFeWinCrypt::UnloadCertificate() {
    // The key refers to the module's objects: it goes before the store.
    ReleaseKeys();
    // Release needs the store, so it comes before the reset. Clearing the serial afterwards makes
    // a second unload, such as the destructor's, release nothing.
    if (store_ && !tokenSerial_.empty()) store_->Release(tokenSerial_);
    tokenSerial_.clear();
    slot_ = nullptr;
    store_.reset();
    TDFeOpenSSL::UnloadCertificate();
}

void TDFeWinCrypt::LerCertificadosStore() {
    lista_.Clear();
    // A store opened just for this list is closed again at the end; one that was already open must
    // stay, since slot_ of a loaded certificate points into it.
    const bool openedHere = !store_;
    OpenStore();
    store_->ForEachCertificate(owner_.StoreName, [&](PKCS11_SLOT*, PKCS11_CERT* certificate) {
        SSLUtil::FillCertificateData(lista_.New(), certificate->x509);
        // False keeps the visit going, so the list gets every certificate of the selected tokens.
        return false;
    });
    if (openedHere) store_.reset();
}

}  // namespace qk
