/*
 * Starts one thread with the requested stack size, runs the work on it and joins it before
 * returning, so the work and whatever it captures outlive the thread.
 */
#include "platform/oledb/RunWithStack.h"

#include <pthread.h>

namespace zb {
namespace {

void* Run(void* work)
{
    (*static_cast<const std::function<void()>*>(work))();
    return nullptr;
}

}  // namespace

bool RunWithStack(size_t stackBytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_t thread;
    const bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
        pthread_create(&thread, &attributes, Run, const_cast<std::function<void()>*>(&work)) == 0;
    pthread_attr_destroy(&attributes);
    // Only a thread that was created is joined.
    if (started)
        pthread_join(thread, nullptr);
    return started;
}

}  // namespace zb
