#pragma once
// Per-build details: version, switches and identity texts of each skin (branded variant). The start-up
// root owns one details object per skin, registers each in Presets once, and sets CurrentSkin; readers
// ask for CurrentDetails(). Presets shares ownership, so a second start-up in the same process (whose
// root asks Has first and skips) keeps the first objects alive and valid.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro {

enum class ApplicationSkin : int { E0_KVX = 0 };

class PlatformInfo {
public:
    virtual ~PlatformInfo() = default;
    std::string ProductName;
    std::string ApplicationName;
    std::string BundleIdentifier;
    std::string FolderName;
};

class AndroidPlatformInfo : public PlatformInfo {};
class IosPlatformInfo : public PlatformInfo {};

class ApplicationDetails {
public:
    virtual ~ApplicationDetails() = default;

    bool EnableCheat = false;
    bool EnableDebugConsole = false;
    std::string SkinName;
    // Dot-separated numbers, such as "1.2.0".
    std::string ApplicationVersion;
    int BundleVersionCode = 1;
    std::string CompanyName;
    IosPlatformInfo IosInfo;
    AndroidPlatformInfo AndroidInfo;

    // The table of registered skins. Add fails (ArgumentException) when the skin is present, Get
    // (KeyNotFoundException) when it is absent. A null details object may be registered.
    static bool Has(ApplicationSkin skin);
    static void Add(ApplicationSkin skin, std::shared_ptr<ApplicationDetails> details);
    static std::shared_ptr<ApplicationDetails> Get(ApplicationSkin skin);

    // The skin in use; none until start-up sets it.
    static std::optional<ApplicationSkin> CurrentSkin;
    // Get(CurrentSkin); KeyNotFoundException while no skin is set.
    static std::shared_ptr<ApplicationDetails> CurrentDetails();

    // "1.2" -> 1, 2, 0; "" -> 0, 0, 0; "2.10.3.7" -> 2, 10, 3, 7. Every part must be a decimal int
    // (optional sign, surrounding blanks allowed): FormatException for "1.x", "1..2" or a part beyond
    // the int range.
    static std::vector<int> GetApplicationVersion(std::string_view version);
    std::vector<int> GetApplicationVersion() const { return GetApplicationVersion(ApplicationVersion); }

    // Identity texts; they read AndroidInfo on every platform.
    const tavro::PlatformInfo& PlatformInfo() const { return AndroidInfo; }
    const std::string& ProductName() const { return AndroidInfo.ProductName; }
    const std::string& ApplicationName() const { return AndroidInfo.ApplicationName; }
    const std::string& BundleIdentifier() const { return AndroidInfo.BundleIdentifier; }
    std::string ApplicationFullName() const { return ApplicationName() + "-" + ApplicationVersion; }

    // Forgets every registered skin and the current skin.
    static void ResetForTests();

private:
    static std::map<ApplicationSkin, std::shared_ptr<ApplicationDetails>>& Presets();
};

}  // namespace tavro
