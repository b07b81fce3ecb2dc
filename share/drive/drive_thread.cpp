#include "share/drive/drive_thread.h"

Drive_Chread::Drive_Chread(std::string name) : m_strName(std::move(name)) {}

Drive_Chread::~Drive_Chread() {
    // A subclass must have stopped its thread; joining here keeps a forgotten one from outliving
    // us.
    if (m_bStarted) {
        m_bStop = true;
        pthread_join(m_thread, nullptr);
    }
}

std::string Drive_Chread::Cut_Name(const std::string& name) {
    if (name.size() <= 15) return name;
    return name.substr(0, 15);
}

void* Drive_Chread::Entry(void* self) {
    auto* t = static_cast<Drive_Chread*>(self);
    if (!t->m_strName.empty()) pthread_setname_np(pthread_self(), Cut_Name(t->m_strName).c_str());
    t->Run();
    return nullptr;
}

int Drive_Chread::Start() {
    if (m_bStarted) return 0;
    m_bStop = false;
    int rc = pthread_create(&m_thread, nullptr, &Entry, this);
    if (rc == 0) m_bStarted = true;
    return rc;
}

int Drive_Chread::Stop() {
    m_bStop.store(true, std::memory_order_release);
    if (!m_bStarted) return 0;
    if (pthread_equal(m_thread, pthread_self())) return -1;
    int rc = pthread_join(m_thread, nullptr);
    m_bStarted = false;
    return rc;
}
