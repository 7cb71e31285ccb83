#pragma once

// The device identifier as account creation and both logins send it: the
// platform's unique identifier enciphered under the device-identifier password,
// the configured cipher password shared with the server (which deciphers it with
// the same cipher). Enciphered anew for each call. Neither the identifier nor the
// cipher text is ever written to a log. Main thread.

#include "Core/Security/ICryptographyService.h"
#include "Platform/Engine/Application.h"

#include <string>

namespace Palquin::Services::Infrastructure {

inline std::string EncryptedDeviceId(const Core::Security::ICryptographyService& cryptographyService) {
    return cryptographyService.EncryptWithBuiltInPassword(Platform::Engine::Application::deviceUniqueIdentifier());
}

}  // namespace Palquin::Services::Infrastructure
