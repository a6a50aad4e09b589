#pragma once
#include <string>

/// Short notices to the player ("No Internet Available!").
class ShowToast final {
public:
    ShowToast() = delete;

    static inline std::string toastString;
    /// Where the latest toast was shown (the desktop toast overlay has no activity of its own).
    static inline const void* currentActivity = nullptr;

    static void showToastMessage(const std::string& toastMsg);
    /// Shows one request's message; the static fields are not read here.
    static void showToast(const std::string& message);
};
