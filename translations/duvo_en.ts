<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko_KR">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>Duvo 버전 1.0</source>
        <translation>Duvo version 1.0</translation>
    </message>
    <message>
        <source>정확히 다섯 알을 먼저 잇는 쪽이 이깁니다.</source>
        <translation>Exactly five in a row wins.</translation>
    </message>
    <message>
        <source>컴퓨터 상대: A.I 1, A.I 2, A.I 3</source>
        <translation>Computer players: A.I 1, A.I 2, A.I 3</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Duvo 정보</source>
        <translation>About Duvo</translation>
    </message>
</context>
<context>
    <name>CAnalysisPane</name>
    <message>
        <source>분석</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>비김</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>%1 승리</source>
        <translation>%1 wins</translation>
    </message>
    <message>
        <source>%1 %2수 만에 승리</source>
        <translation>%1 wins in %2</translation>
    </message>
    <message>
        <source>%1 필승</source>
        <translation>%1 wins by force</translation>
    </message>
    <message>
        <source>검은돌 기준 %1점</source>
        <translation>%1 for Black</translation>
    </message>
    <message>
        <source>컴퓨터가 생각하는 동안 쉽니다</source>
        <translation>Resting while the computer thinks</translation>
    </message>
    <message>
        <source>분석 중...</source>
        <translation>Analysing...</translation>
    </message>
    <message>
        <source>%1수 · 깊이 %2</source>
        <translation>Move %1 · depth %2</translation>
    </message>
    <message>
        <source>수순 %1</source>
        <translation>Line %1</translation>
    </message>
</context>
<context>
    <name>CDuvoApp</name>
    <message>
        <source>문서를 열 수 없습니다: %1
%2</source>
        <translation>Cannot open the game: %1
%2</translation>
    </message>
</context>
<context>
    <name>CDuvoDoc</name>
    <message>
        <source>일반 파일이 아닙니다 (장치나 FIFO에는 저장하지 않습니다)</source>
        <translation>Not a regular file (games are not saved to devices or FIFOs)</translation>
    </message>
    <message>
        <source>폴더가 없습니다</source>
        <translation>The folder does not exist</translation>
    </message>
    <message>
        <source>폴더입니다</source>
        <translation>It is a folder</translation>
    </message>
    <message>
        <source>쓸 권한이 없습니다</source>
        <translation>No permission to write</translation>
    </message>
    <message>
        <source>파일에 다 쓰지 못했습니다 (디스크가 가득 찼을 수 있습니다)</source>
        <translation>Could not write the whole file (the disk may be full)</translation>
    </message>
    <message>
        <source>파일에 다 쓰지 못했습니다 (파일 크기 제한을 넘습니다)</source>
        <translation>Could not write the whole file (it exceeds the file size limit)</translation>
    </message>
    <message>
        <source>파일에 쓰지 못했습니다 (%1)</source>
        <translation>Could not write the file (%1)</translation>
    </message>
    <message>
        <source>일반 파일이 아닙니다 (장치나 FIFO는 열지 않습니다)</source>
        <translation>Not a regular file (devices and FIFOs are not opened)</translation>
    </message>
    <message>
        <source>파일을 읽을 수 없습니다</source>
        <translation>Cannot read the file</translation>
    </message>
    <message>
        <source>파일이 너무 큽니다</source>
        <translation>The file is too large</translation>
    </message>
</context>
<context>
    <name>CDuvoView</name>
    <message>
        <source>다시보기</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>그만두기</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>A.I War</source>
        <translation>A.I War</translation>
    </message>
    <message>
        <source>끝난 게임입니다</source>
        <translation>Game over</translation>
    </message>
    <message>
        <source>다시보기 · %1 / %2수</source>
        <translation>Replay · %1 / %2</translation>
    </message>
    <message>
        <source>살펴보기 · %1수</source>
        <translation>Viewing · %1 moves</translation>
    </message>
    <message>
        <source>A.I War · %1 · %2번째 수</source>
        <translation>A.I War · %1 · move %2</translation>
    </message>
    <message>
        <source>%1 차례 · %2번째 수</source>
        <translation>%1&apos;s turn · move %2</translation>
    </message>
    <message>
        <source>%1 승리 · %2수</source>
        <translation>%1 wins · %2 moves</translation>
    </message>
    <message>
        <source>A.I War 그만둠 · %1수</source>
        <translation>A.I War stopped · %1 moves</translation>
    </message>
    <message>
        <source>비겼습니다 · %1수</source>
        <translation>Draw · %1 moves</translation>
    </message>
    <message>
        <source>%1 · %2수</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>이어 둘 수 없는 기보</source>
        <translation>View only</translation>
    </message>
    <message>
        <source>컴퓨터 생각 중...</source>
        <translation>Thinking...</translation>
    </message>
    <message>
        <source>힌트 찾는 중...</source>
        <translation>Hinting...</translation>
    </message>
    <message>
        <source>힌트 없음</source>
        <translation>No hint</translation>
    </message>
    <message>
        <source>이 기보는 이 게임의 규칙과 다릅니다.
%1.
살펴보고 다시볼 수는 있지만 이어서 둘 수는 없습니다.</source>
        <translation>This record breaks this game&apos;s rules.
%1.
You can look at it and replay it, but not play on.</translation>
    </message>
    <message>
        <source>살펴보기 · %1 / %2수</source>
        <translation>Viewing · %1 / %2</translation>
    </message>
    <message>
        <source>지난 수를 보는 중입니다</source>
        <translation>Viewing an earlier move</translation>
    </message>
    <message>
        <source>지금 보는 수 뒤의 %1수를 지우고 여기서 이어 둡니다.
계속하시겠습니까?</source>
        <translation>The moves after the one shown (%1) will be removed and play goes on from here.
Continue?</translation>
    </message>
    <message>
        <source>여기서 계속</source>
        <translation>Continue Here</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>%1 · </source>
        <translation>%1 · </translation>
    </message>
</context>
<context>
    <name>CGameSetupDlg</name>
    <message>
        <source>혼자한다</source>
        <translation>One Player</translation>
    </message>
    <message>
        <source>둘이한다.</source>
        <translation>Two Players</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>돌고르기</source>
        <translation>Your Stones</translation>
    </message>
    <message>
        <source>흙돌</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>백돌</source>
        <translation>White</translation>
    </message>
    <message>
        <source>게임 선택</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>A.I 선택</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>New Game</translation>
    </message>
    <message>
        <source>규칙 (둘이 할 때와 A.I 3)</source>
        <translation>Rule (two players and A.I 3)</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>새 게임(&amp;N)</source>
        <translation>&amp;New Game</translation>
    </message>
    <message>
        <source>새 문서 작성</source>
        <translation>Start a new game</translation>
    </message>
    <message>
        <source>새 문서</source>
        <translation>New Game</translation>
    </message>
    <message>
        <source>열기(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>저장해 둔 기보 열기</source>
        <translation>Open a saved game</translation>
    </message>
    <message>
        <source>저장(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>게임을 기보로 저장</source>
        <translation>Save the game</translation>
    </message>
    <message>
        <source>다른 이름으로 저장(&amp;A)...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>게임을 새 이름의 기보로 저장</source>
        <translation>Save the game under a new name</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>바둑알을 물린다.. 치사.....</source>
        <translation>Take back your last move... how sneaky...</translation>
    </message>
    <message>
        <source>다시 두기</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>물린 수를 다시 둔다</source>
        <translation>Play the move taken back again</translation>
    </message>
    <message>
        <source>다시보기</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>종료(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>응용프로그램 종료; 문서 저장을 요구하는 프롬프트</source>
        <translation>Quit Duvo; asks to save an unsaved game</translation>
    </message>
    <message>
        <source>종료</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>도구모음줄(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>도구모음줄 보이기 또는 감추기</source>
        <translation>Show or hide the toolbar</translation>
    </message>
    <message>
        <source>도구모음줄 전환</source>
        <translation>Toggle Toolbar</translation>
    </message>
    <message>
        <source>상태표시줄(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>상태 표시줄 보이기 또는 감추기</source>
        <translation>Show or hide the status bar</translation>
    </message>
    <message>
        <source>상태표시줄 전환</source>
        <translation>Toggle Status Bar</translation>
    </message>
    <message>
        <source>A.I War</source>
        <translation>A.I War</translation>
    </message>
    <message>
        <source>수순 번호</source>
        <translation>Move Numbers</translation>
    </message>
    <message>
        <source>돌에 수순 번호 보이기 또는 감추기</source>
        <translation>Show or hide move numbers on the stones</translation>
    </message>
    <message>
        <source>좌표</source>
        <translation>Coordinates</translation>
    </message>
    <message>
        <source>판 둘레에 좌표 보이기 또는 감추기</source>
        <translation>Show or hide coordinates around the board</translation>
    </message>
    <message>
        <source>힌트</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>A.I 3이 권하는 자리를 판에 표시</source>
        <translation>Mark the move A.I 3 suggests</translation>
    </message>
    <message>
        <source>Duvo 정보(&amp;A)...</source>
        <translation>&amp;About Duvo...</translation>
    </message>
    <message>
        <source>프로그램 정보, 버전 번호 및 저작권 나타내기</source>
        <translation>Show program information, version number and copyright</translation>
    </message>
    <message>
        <source>정보</source>
        <translation>About</translation>
    </message>
    <message>
        <source>파일(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>보기(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>도움말(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>CAP</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>SCRL</translation>
    </message>
    <message>
        <source>도구모음줄</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>기보를 저장하지 못했습니다: %1
%2
원래 파일은 그대로입니다.</source>
        <translation>Could not save the game: %1
%2
The original file is unchanged.</translation>
    </message>
    <message>
        <source>게임이 저장되지 않았습니다. 저장하시겠습니까?</source>
        <translation>The game has not been saved. Save it?</translation>
    </message>
    <message>
        <source>여기서 계속</source>
        <translation>Continue Here</translation>
    </message>
    <message>
        <source>보고 있는 수 뒤의 수를 지우고 여기서 이어 둔다</source>
        <translation>Remove the moves after the one shown and play on from it</translation>
    </message>
    <message>
        <source>수순 목록</source>
        <translation>Move List</translation>
    </message>
    <message>
        <source>판 옆에 둔 수의 목록 보이기 또는 감추기</source>
        <translation>Show or hide the list of moves beside the board</translation>
    </message>
    <message>
        <source>금수 표시</source>
        <translation>Forbidden points</translation>
    </message>
    <message>
        <source>렌주룰에서 검은돌이 둘 수 없는 자리를 판에 표시</source>
        <translation>Mark the points where black may not play under renju</translation>
    </message>
    <message>
        <source>분석</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>A.I 3이 판을 읽은 형세와 수순, 게임의 형세 그래프 보이기 또는 감추기</source>
        <translation>Show or hide A.I 3&apos;s reading of the board, its best line and the game&apos;s graph</translation>
    </message>
    <message>
        <source>약함</source>
        <translation>Weak</translation>
    </message>
    <message>
        <source>보통</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>강함</source>
        <translation>Strong</translation>
    </message>
    <message>
        <source>최강</source>
        <translation>Strongest</translation>
    </message>
    <message>
        <source>A.I 3 수준(&amp;L)</source>
        <translation>A.I 3 &amp;Level</translation>
    </message>
    <message>
        <source>A.I 3이 두는 수의 세기를 고른다</source>
        <translation>Choose how strongly A.I 3 plays</translation>
    </message>
</context>
<context>
    <name>CQtPlatformHooks</name>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>열기</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>다른 이름으로 저장</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>저장(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>저장 안 함(&amp;N)</source>
        <translation>Do&amp;n&apos;t Save</translation>
    </message>
    <message>
        <source>취소</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Duvo</name>
    <message>
        <source>준비완료</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>제목없음</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>오목 기보 (*.sgf)|*.sgf|모든 파일 (*.*)|*.*||</source>
        <translation>Gomoku games (*.sgf)|*.sgf|All files (*.*)|*.*||</translation>
    </message>
</context>
<context>
    <name>RuleNames</name>
    <message>
        <source>이 게임의 규칙 (정확히 다섯, 삼삼 금지)</source>
        <translation>Duvo&apos;s own (exactly five, no double three)</translation>
    </message>
    <message>
        <source>자유룰 (다섯 이상)</source>
        <translation>Freestyle (five or more)</translation>
    </message>
    <message>
        <source>자유룰</source>
        <translation>Freestyle</translation>
    </message>
    <message>
        <source>표준룰 (정확히 다섯)</source>
        <translation>Standard (exactly five)</translation>
    </message>
    <message>
        <source>표준룰</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>렌주룰 (흑 삼삼·사사·장목 금수)</source>
        <translation>Renju (black: no 3-3, 4-4 or overline)</translation>
    </message>
    <message>
        <source>렌주룰</source>
        <translation>Renju</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message>
        <source>흰돌이 이겼습니다..</source>
        <translation>White wins!</translation>
    </message>
    <message>
        <source>검은돌이 이겼습니다..</source>
        <translation>Black wins!</translation>
    </message>
    <message>
        <source>쌍삼이 있습니다.. 다시!!</source>
        <translation>That makes a double three... try again!</translation>
    </message>
    <message>
        <source>빈 곳이 없습니다.. 비겼습니다!!</source>
        <translation>The board is full... a draw!</translation>
    </message>
    <message>
        <source>같은 수가 되풀이됩니다.. 비겼습니다!!</source>
        <translation>The same moves keep repeating... a draw!</translation>
    </message>
    <message>
        <source>검은돌</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>흰돌</source>
        <translation>White</translation>
    </message>
    <message>
        <source>비겼습니다</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>무효가 된 대국</source>
        <translation>Void game</translation>
    </message>
    <message>
        <source>결과를 알 수 없습니다</source>
        <translation>Unknown result</translation>
    </message>
    <message>
        <source>%1 기권승</source>
        <translation>%1 wins (resign)</translation>
    </message>
    <message>
        <source>%1 시간승</source>
        <translation>%1 wins (time)</translation>
    </message>
    <message>
        <source>%1 반칙승</source>
        <translation>%1 wins (foul)</translation>
    </message>
    <message>
        <source>%1 승리 (%2)</source>
        <translation>%1 wins (%2)</translation>
    </message>
    <message>
        <source>%1 승리</source>
        <translation>%1 wins</translation>
    </message>
    <message>
        <source>기보의 문자 집합 CA[%1]를 읽을 수 없습니다</source>
        <translation>Cannot read the record&apos;s character set CA[%1]</translation>
    </message>
    <message>
        <source>%1 값이 닫히지 않았습니다</source>
        <translation>A value of %1 is not closed</translation>
    </message>
    <message>
        <source>%1 값이 없습니다</source>
        <translation>%1 has no value</translation>
    </message>
    <message>
        <source>변화도가 너무 깊이 겹쳐 있습니다</source>
        <translation>The variations are nested too deeply</translation>
    </message>
    <message>
        <source>마디가 없는 게임 트리가 있습니다</source>
        <translation>A game tree has no nodes</translation>
    </message>
    <message>
        <source>게임 트리가 닫히지 않았습니다</source>
        <translation>A game tree is not closed</translation>
    </message>
    <message>
        <source>돌을 놓지 않고 넘긴 수가 있습니다</source>
        <translation>A move passes without a stone</translation>
    </message>
    <message>
        <source>판 밖의 좌표 %1가 있습니다</source>
        <translation>The point %1 is off the board</translation>
    </message>
    <message>
        <source>둘 차례 PL[%1]가 수순과 어긋납니다: %2</source>
        <translation>The side to move PL[%1] does not match the moves: %2</translation>
    </message>
    <message>
        <source>%1번째 수를 %2이 두었습니다</source>
        <translation>%2 played move %1</translation>
    </message>
    <message>
        <source>마지막 수 다음은 %1 차례입니다</source>
        <translation>after the last move it is %1&apos;s turn</translation>
    </message>
    <message>
        <source>첫 수를 %1이 두었고 마지막 수 다음도 %2 차례입니다</source>
        <translation>%1 played the first move and after the last move it is %2&apos;s turn as well</translation>
    </message>
    <message>
        <source>%1번째 수의 마디에 수가 둘 있습니다</source>
        <translation>The node of move %1 holds two moves</translation>
    </message>
    <message>
        <source>둘 차례 PL%1를 알 수 없습니다</source>
        <translation>Unknown side to move PL%1</translation>
    </message>
    <message>
        <source>%1 배치가 첫 마디 밖에 있습니다</source>
        <translation>A set-up %1 is outside the first node</translation>
    </message>
    <message>
        <source>%1 수가 첫 마디에 있습니다</source>
        <translation>A move %1 is in the first node</translation>
    </message>
    <message>
        <source>돌을 치우는 AE가 %1번째 수 뒤에 있습니다</source>
        <translation>An AE that removes stones comes after move %1</translation>
    </message>
    <message>
        <source>판 크기가 19 × 19가 아닙니다 (SZ%1)</source>
        <translation>The board is not 19 × 19 (SZ%1)</translation>
    </message>
    <message>
        <source>오목 기보가 아닙니다 (GM%1)</source>
        <translation>Not a gomoku record (GM%1)</translation>
    </message>
    <message>
        <source>SGF 기보가 아닙니다</source>
        <translation>Not an SGF record</translation>
    </message>
    <message>
        <source>기보 뒤에 다른 글이 있습니다</source>
        <translation>There is other text after the record</translation>
    </message>
    <message>
        <source>배치한 돌 %1이 두 번 있습니다</source>
        <translation>The set-up stone %1 is there twice</translation>
    </message>
    <message>
        <source>%1번째 수 %2 자리에 이미 돌이 있습니다</source>
        <translation>Move %1 at %2 is on an occupied point</translation>
    </message>
    <message>
        <source>%1번째 수 %2: 다섯이 된 뒤에 둔 수입니다</source>
        <translation>Move %1 at %2: played after a five</translation>
    </message>
    <message>
        <source>%1번째 수 %2: 같은 색이 두 번 이어 두었습니다</source>
        <translation>Move %1 at %2: the same colour played twice in a row</translation>
    </message>
    <message>
        <source>%1번째 수 %2: 쌍삼입니다 (이 게임에서는 물립니다)</source>
        <translation>Move %1 at %2: a double three (taken back in this game)</translation>
    </message>
    <message>
        <source>%1번째 수 %2: 여섯 이상 이은 줄은 이 게임에서 이기지 않습니다</source>
        <translation>Move %1 at %2: six or more in a row does not win in this game</translation>
    </message>
    <message>
        <source>삼삼 금수입니다.. 검은돌은 여기에 둘 수 없습니다</source>
        <translation>A double three is forbidden... black may not play here</translation>
    </message>
    <message>
        <source>사사 금수입니다.. 검은돌은 여기에 둘 수 없습니다</source>
        <translation>A double four is forbidden... black may not play here</translation>
    </message>
    <message>
        <source>장목 금수입니다.. 검은돌은 여기에 둘 수 없습니다</source>
        <translation>An overline is forbidden... black may not play here</translation>
    </message>
    <message>
        <source>%1번째 수 %2: 렌주룰의 금수입니다 (삼삼)</source>
        <translation>Move %1 at %2: forbidden under renju (double three)</translation>
    </message>
    <message>
        <source>%1번째 수 %2: 렌주룰의 금수입니다 (사사)</source>
        <translation>Move %1 at %2: forbidden under renju (double four)</translation>
    </message>
    <message>
        <source>%1번째 수 %2: 렌주룰의 금수입니다 (장목)</source>
        <translation>Move %1 at %2: forbidden under renju (overline)</translation>
    </message>
</context>
</TS>
