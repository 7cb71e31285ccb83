#include "Presentation/Startup/GuestLoginUI.h"

#include <memory>
#include <optional>

#include "Platform/Engine/Application.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IClientService.h"

namespace Palquin::Presentation::Startup {

using Platform::Engine::Weak;
using ServiceRunners::AsyncTaskPriority;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;

void GuestLoginUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                  Services::IAccountService& accountService, Services::IClientService& clientService,
                                  Applications::IApplicationService& applicationService) {
    _serviceRunner = &serviceRunner;
    _accountService = &accountService;
    _clientService = &clientService;
    _applicationService = &applicationService;
}

void GuestLoginUI::Start() { RegisterAsGuest(); }

void GuestLoginUI::RegisterAsGuest() {
    if (auto* label = statusText.Get()) label->SetText(signingInText);
    using Output = std::optional<Services::Models::Account::CreateServiceOutput>;
    auto reply = std::make_shared<std::optional<ServiceResponse<Output>>>();
    auto task = _serviceRunner->Run(_accountService->Create([reply](const ServiceResponse<Output>& r) { *reply = r; }),
                                    false, AsyncTaskPriority::High);
    task->onFinish = [self = Weak<GuestLoginUI>(this), reply] {
        auto* ui = self.Get();
        if (!ui || !reply->has_value() || (*reply)->isHandled) return true;
        const auto& response = **reply;
        if (response.isSucceeded && response.output) {
            ui->LoginByUserId(response.output->userId);
            return true;
        }
        auto prompt = ui->_serviceRunner->Prompt(response, RetryMode::RetryOrQuit);
        prompt->onRetry = [self, unreachable = response.isInternetNotReachable, app = ui->_applicationService] {
            if (!unreachable) app->Restart();
            else if (auto* again = self.Get()) again->RegisterAsGuest();
        };
        prompt->onQuit = [app = ui->_applicationService] { app->Quit(); };
        return true;
    };
}

void GuestLoginUI::LoginByUserId(std::int64_t userId) {
    using Output = std::optional<Domain::OAuthTokens>;
    auto reply = std::make_shared<std::optional<ServiceResponse<Output>>>();
    auto task = _serviceRunner->Run(
        _clientService->LoginByUserId(userId, [reply](const ServiceResponse<Output>& r) { *reply = r; }), false,
        AsyncTaskPriority::High);
    task->onFinish = [self = Weak<GuestLoginUI>(this), reply, userId] {
        auto* ui = self.Get();
        if (!ui || !reply->has_value() || (*reply)->isHandled) return true;
        const auto& response = **reply;
        if (response.isSucceeded) {
            Platform::Engine::Debug::Log("Login Done!");
            ui->_applicationService->Restart();
            return true;
        }
        auto prompt = ui->_serviceRunner->Prompt(response, RetryMode::RetryOrQuit);
        prompt->onRetry = [self, userId] {
            if (auto* again = self.Get()) again->LoginByUserId(userId);
        };
        prompt->onQuit = [app = ui->_applicationService] { app->Quit(); };
        return true;
    };
}

}  // namespace Palquin::Presentation::Startup
