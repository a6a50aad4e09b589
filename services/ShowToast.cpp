#include "services/ShowToast.h"

void ShowToast::showToastMessage(const std::string& toastMsg) { toastString = toastMsg; }
void ShowToast::showToast(const std::string&) {}
