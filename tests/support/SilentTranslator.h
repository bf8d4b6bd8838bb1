#pragma once
// A translator that is installed and says it can translate, but never
// answers: a run started on it stays running, and a job that stops before
// reaching it shows that nothing got that far.

#include "platform/Translator.h"

namespace vt::test {

class SilentTranslator final : public Translator::Backend {
public:
    bool installed() const override { return true; }
    Translator::Status status(const std::string&, const std::string&) const override { return Translator::Status::supported; }
    void prepare(const std::optional<std::string>&, const std::string&) override {}
    std::vector<Translator::Response> translate(const std::optional<std::string>&, const std::string&,
                                                const std::vector<Translator::Request>&) override
    {
        return {};
    }
};

}  // namespace vt::test
