#pragma once
#include <string>

/// Short notices to the player ("No Internet Available!"), through the engine's toast.
class ShowToast final {
public:
    ShowToast() = delete;

    /// The message of the latest request.
    static inline std::string toastString;
    /// What showed the latest request (the running application on the desktop).
    static inline const void* currentActivity = nullptr;

    static void showToastMessage(const std::string& toastMsg);
    /// Shows one request's own message; it never reads the fields above.
    static void showToast(const std::string& message);
};
