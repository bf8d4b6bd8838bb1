// The speech-model download: started once, its progress kept in the model,
// its failure shown in the alert.

#include "app/AppModel.h"

#include "app/Background.h"
#include "speech/FailureText.h"
#include "speech/WhisperTranscriber.h"
#include "platform/HandedOver.h"

namespace vt {

void AppModel::downloadWhisperModel()
{
    // Whether a file copied in by hand is the model takes a whole read of it,
    // seconds of work: the window asks only what is known without one.
    if (modelDownloadProgress_ || WhisperTranscriber::modelInstalledIfKnown().value_or(false)) return;
    setModelDownloadProgress(0.0);
    auto download = std::make_shared<TaskHandle>();
    setModelDownloadTask(download);
    // The start-up check may be reading that file now; its answer spares
    // the download a second read.
    afterStartupChecks([this, download] { fetchModel(download); });
}

void AppModel::fetchModel(const Task& download)
{
    auto report = [this, download](double fraction) {
        postTo(
            this,
            [this, download, fraction] {
                // A report that comes in after its download ended would
                // bring back a finished download's bar.
                if (modelDownloadTask_ == download) setModelDownloadProgress(fraction);
            });
    };
    background<bool>(
        [fetch = services_.downloadModel, report, download] {
            if (!WhisperTranscriber::isModelInstalled()) fetch(report, download->token());
            return WhisperTranscriber::isModelInstalled();
        },
        [this, download](bool installed) { endDownload(download, installed, nullptr); },
        [this, download](std::exception_ptr error) {
            endDownload(download, WhisperTranscriber::modelInstalledIfKnown(), error);
        });
}

void AppModel::endDownload(const Task& download, std::optional<bool> installed, std::exception_ptr error)
{
    if (error) {
        FailureText::Text text = FailureText::ofDownload(error);
        setErrorMessage(std::move(text.message), std::move(text.detail));
    }
    if (modelDownloadTask_ != download) return;
    setModelDownloadProgress(std::nullopt);
    setModelDownloadTask(nullptr);
    if (installed) setWhisperInstalled(*installed);
}

}  // namespace vt
