#!/usr/bin/env bash
# quorvane.exe holds beside a client that stops answering, under Wine:
#
#   hung.sh QUORVANE_EXE CHECK_EXE PROBE_EXE AOLSIM_EXE
#
# aolsim.exe (the replacement AOL client) hangs twice for longer than the
# driver's window limit (30 s): once in the middle of an instant message
# (its window open, the send clicked, the client's answer still to come),
# while the operator also takes the mail list from the hung client; once in
# the middle of a forward. All the while a prober asks the main window for its
# caption every 100 ms: all but one in a hundred answers must come within
# 100 ms, and none may take a second. During both hangs the
# operator's clicks work (a name typed into the ban box is counted at once),
# and after them each request is served exactly once: one instant message,
# one forwarded mail and one line saying so, all after the client woke (a
# send click the hung client never took is given up only after the driver's
# longer wait for a sent mail's answer, two minutes, and then made again).
QV_HOLD_NAME=hung
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Client clock. The client takes 6 s over every click and key while the
# instant message goes out, so that the hang at 23 s falls between the send
# click (about 20 s, as long as the instant message starts within 3 s of 14 s)
# and the client's answer to it; 0.3 s while the mail is forwarded, which
# the hang at 74 s interrupts.
im_wake=56 forward_wake=107
cat >"$work/client.txt" <<SCENARIO
signon Zed
newmail Hello there
newmail Second one
at 12 slow 6
at 23 hang 33
at 57 slow 0.3
at 58 open newmail
at 63 front chat
at 72 say Bob: /Zed send 1
at 74 hang 33
end 300
SCENARIO
start_client "$work/client.txt" "$work/report.json"
start_program

# ban NAME COUNT WHAT: the operator bans NAME; the ban counter shows COUNT
# within 10 s.
ban() {
  local t0=$EPOCHREALTIME
  check type Quorvane 280 136 "$1" expecttext Quorvane 308 76 "$2" 10 >/dev/null ||
    fail "the ban box did not work $3"
  echo "hung: a ban typed $3 was counted after $(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.1f", b - a}') s"
}

until_client 9
probe captions Quorvane $((forward_wake + 1 - 9)) 100 >"$work/captions.log" 2>&1 &
prober=$!
pids+=("$prober")

until_client 14
echo "hung: instant messages off at $(client_now) s"
menu 2
until_client 27
echo "hung: Get List at $(client_now) s, the client hung"
check click Quorvane 30 134 >/dev/null || fail "get list during the hang"
if check wait '#32770' 8 key '#32770' 13 gone '#32770' 10 >/dev/null 2>&1; then
  echo "hung: Get List gave up with its message box"
else
  echo "hung: Get List gave up without a message box"
fi
until_client 38
ban Ann 1 "while an instant message waits for the hung client"

until_client 60
check click Quorvane 30 134 >/dev/null || fail "get list after the hang"
until_client 65
check click Quorvane 70 135 expecttext Quorvane 70 135 Image2 60 >/dev/null || fail "start"
until_client 80
ban Ben 2 "while a forward waits for the hung client"

wait "$prober"
captions=$?
cat "$work/captions.log"
((captions == 0)) || fail "the main window did not answer in time"
until_room 'Quorvane: (Bob), 1 sent' 170
check close Quorvane >/dev/null
ends_within 30 || fail "the program did not end"
end_client "$work/report.json"

python3 - "$work/report.json" "$im_wake" "$forward_wake" <<'CHECK' || fail "the client's report"
import json, re, sys
report = json.load(open(sys.argv[1]))
im_wake, forward_wake = float(sys.argv[2]), float(sys.argv[3])
ok = True
def expect(cond, what):
    global ok
    print(("hung: " if cond else "hung: FAILED: ") + what)
    ok = ok and cond

ims = [m for m in report["ims"] if m["to"] == "$IM_OFF"]
expect(len(ims) == 1, "one instant message to $IM_OFF (%d)" % len(ims))
expect(all(m["t"] >= im_wake for m in ims),
       "the instant message went after the client woke at %g s: %s" % (im_wake, [m["t"] for m in ims]))
mails = [m for m in report["mails"] if m["to"] == "(Bob),"]
expect(len(mails) == 1 and mails[0]["kind"] == "forward", "one mail forwarded to Bob (%d)" % len(mails))
expect(all(m["t"] >= forward_wake for m in mails),
       "the mail went after the client woke at %g s: %s" % (forward_wake, [m["t"] for m in mails]))
sent = [s for s in report["said"] if "Quorvane: (Bob), 1 sent" in re.sub("<[^>]*>", "", s["text"])]
expect(len(sent) == 1, "one line saying it was sent (%d)" % len(sent))
sys.exit(0 if ok else 1)
CHECK
echo "hung: all right"
