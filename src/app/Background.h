#pragma once
// Internal to the app folder: work on the thread pool whose outcome comes
// back to the model's thread.

#include "app/AppModel.h"
#include "platform/HandedOver.h"

namespace vt {

template <class Result>
void AppModel::background(std::function<Result()> work, std::function<void(Result)> done,
                          std::function<void(std::exception_ptr)> failed)
{
    startOn(pool_, [this, work = std::move(work), done = std::move(done), failed = std::move(failed)] {
        try {
            auto result = std::make_shared<Result>(work());
            postTo(this, [done, result] { done(std::move(*result)); });
        } catch (...) {
            postTo(this, [failed, error = std::current_exception()] { failed(error); });
        }
    });
}

}  // namespace vt
