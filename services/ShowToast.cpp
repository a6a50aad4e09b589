#include "services/ShowToast.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/sdk/Toast.h"

void ShowToast::showToastMessage(const std::string& toastMsg) {
    toastString = toastMsg;
    currentActivity = sluice::Application::exists() ? &sluice::Application::current() : nullptr;
    // The request carries its own message, so a second one in the same frame keeps its text.
    showToast(toastMsg);
}

void ShowToast::showToast(const std::string& message) {
    sluice::Log::write("Running on UI thread");
    sluice::Toast::show(message);
}
