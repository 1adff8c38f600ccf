#pragma once
// The framework's social-network component (scene object "FacebookService") and the interface the game
// holds it through. For now: initialisation with the game code, login with read permissions and the
// session state, all answered asynchronously by the social network's SDK.

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <string>
#include <string_view>

namespace tavro {

class IFacebookService {
public:
    virtual ~IFacebookService() = default;
    // Initialises the SDK for the maker's game code; `callback` gets the result.
    virtual void Init(const std::string& gameCode, std::function<void(bool)> callback) = 0;
    // Logs in with the read permissions; `callback` gets the result.
    virtual void Login(std::function<void(bool)> callback) = 0;
    virtual bool IsLoggedIn() const = 0;
};

class FacebookService : public engine::Behaviour, public IFacebookService {
    QV_COMPONENT(FacebookService)

public:
    void Init(const std::string& gameCode, std::function<void(bool)> callback) override;
    void Login(std::function<void(bool)> callback) override;
    bool IsLoggedIn() const override;
    const std::string& GameCode() const { return gameCode_; }

private:
    // `callback` wrapped so that it is dropped when this component has gone meanwhile.
    std::function<void(bool)> WhileAlive(std::function<void(bool)> callback) const;

    std::string gameCode_;
};

}  // namespace tavro
