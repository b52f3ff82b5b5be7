#pragma once
// A loopback fake of the social network's HTTP API for the tests: GET /me answers the user's
// name, POST /me/photos takes a picture and a message. A request whose bearer token is not the
// accepted one gets 401 with error code 190. The next answers can be scripted (status and body),
// and every request is recorded. It runs on the tests' loopback server, which bounds requests
// and stops with the object.
#include "support/FakeServiceServer.h"

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <deque>

class FakeSocialNetwork {
public:
    using Request = FakeServiceServer::Request;

    FakeSocialNetwork()
    {
        m_server.setHandler([this](const Request& request) { return answerFor(request); });
    }

    QUrl baseURL() const { return m_server.url("/v1"); }
    QUrl loginURL() const { return m_server.url("/dialog/oauth"); }
    void setAcceptedToken(const QByteArray& token) { m_token = token; }
    void setUserName(const QByteArray& name) { m_name = name; }
    // Answers given to the next requests, before the usual ones.
    void script(int status, const QByteArray& body) { m_script.push_back(FakeServiceServer::json(body, status)); }
    void script(const FakeServiceServer::Response& response) { m_script.push_back(response); }
    FakeServiceServer& server() { return m_server; }
    const QList<Request>& requests() const { return m_server.requests(); }
    QList<Request> requestsTo(const QByteArray& path) const
    {
        QList<Request> found;
        for (const Request& request : requests()) {
            if (request.path.startsWith(path))
                found << request;
        }
        return found;
    }

private:
    struct Answer {
        int status = 200;
        QByteArray body;
    };

    FakeServiceServer::Response answerFor(const Request& request)
    {
        if (!m_script.empty()) {
            FakeServiceServer::Response scripted = m_script.front();
            m_script.pop_front();
            return scripted;
        }
        const Answer answer = answerTo(request);
        return FakeServiceServer::json(answer.body, answer.status);
    }

    Answer answerTo(const Request& request)
    {
        if (request.authorization() != "Bearer " + m_token)
            return { 401, R"({"error":{"message":"Invalid token","type":"OAuthException","code":190}})" };
        if (request.method == "GET" && request.path.startsWith("/v1/me"))
            return { 200, R"({"id":"42","name":")" + m_name + R"("})" };
        if (request.method == "POST" && request.path.startsWith("/v1/me/photos"))
            return { 200, R"({"id":"1001","post_id":"42_1001"})" };
        return { 404, R"({"error":{"message":"Unknown path","code":803}})" };
    }

    FakeServiceServer m_server;
    QByteArray m_token = "token-1";
    QByteArray m_name = "Ada Example";
    std::deque<FakeServiceServer::Response> m_script;
};
