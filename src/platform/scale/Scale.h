#pragma once
// The serial scale: asks for the weight and reads the answer, once or, when
// monitored, over and over on a thread of its own.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/serial/Device.h"

namespace qk::scale {

// The settings store the model by ordinal: never reorder.
enum TQkBALModelo : std::uint8_t { balNenhum = 0, balFilizola = 1, balToledo = 2, balWeighTRUTest = 34 };
constexpr int kModelCount = 35;
// The names the settings form lists, in ordinal order.
const std::vector<std::string>& ModelNames();

// What the last reading gave besides a weight.
constexpr double kPesoTimeOut = 0;
constexpr double kPesoInstavel = -1;
constexpr double kPesoNegativo = -2;
constexpr double kPesoSobrepeso = -10;

class TQkBAL {
public:
    TQkBAL() = default;
    ~TQkBAL();
    TQkBAL(const TQkBAL&) = delete;
    TQkBAL& operator=(const TQkBAL&) = delete;

    TQkBALModelo Modelo = balNenhum;
    serial::TQkDevice Device;
    // Each exchange is appended here when set.
    std::string ArqLOG;
    // Read with MonitorarBalanca on while active.
    int IntervaloMonitoramento = 200;
    int TimeOutMonitoramento = 1000;
    // The weight (kg, or one of the codes above) and the raw answer; raised
    // by every reading, on the monitoring thread when monitored.
    std::function<void(double peso, const std::string& resposta)> OnLePeso;
    // A monitored reading that failed, on the monitoring thread; monitoring stops.
    std::function<void(const std::string& mensagem)> OnErro;

    bool MonitorarBalanca() const { return monitorar_; }
    void SetMonitorarBalanca(bool value);

    bool Ativo() const { return Device.Ativo(); }
    // Only the models whose protocol is known here open the port.
    void Ativar();
    void Desativar();

    // Asks for the weight and waits at most timeoutMs for the answer.
    double LePeso(int timeoutMs = 2000);
    double UltimoPesoLido() const { return ultimoPeso_; }

    // The weight an answer carries: STX, the weight, ETX. Plain digits are
    // grams; a separator makes them kilograms.
    static double InterpretarResposta(std::string_view resposta);

private:
    void Log(std::string_view direction, std::string_view bytes);
    void StartMonitor();
    void StopMonitor();

    std::mutex mutex_;
    std::atomic<double> ultimoPeso_ = 0;
    bool monitorar_ = false;
    std::jthread monitor_;
};

}  // namespace qk::scale
